// Save.ini with the real private-profile API: the shared INI contract, the
// start-up read, the close write, the saved-colour buttons and bad files.
#include <gtest/gtest.h>

#include "platform/settings_file.h"
#include "program_test.h"
#include "screenshots.h"
#include "tests/shared/ini_cases.h"
#include "user_input.h"
#include "window_reading.h"

void PrintTo(const IniCase& c, std::ostream* out) {
    *out << c.name;
}

namespace {

using enum Control;

class IniContractUnderWine : public ::testing::TestWithParam<IniCase> {};

TEST_P(IniContractUnderWine, HoldsForThePrivateProfileApi) {
    std::wstring folder = environmentValue(L"E2E_WORK_DIR") + L"\\IniContract";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::string path = narrowPath(folder) + "\\Save.ini";
    runIniCase(GetParam(), path, path);
}

INSTANTIATE_TEST_SUITE_P(Settings, IniContractUnderWine, ::testing::ValuesIn(iniCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class Settings : public ProgramTest {
protected:
    std::string stored(const char* section, const char* key) const {
        return iniRead(settingsFilePath(app), section, key);
    }
};

TEST_F(Settings, FirstStartWithoutAFileLeavesOnlyTheFlagsAtClose) {
    startApp();
    EXPECT_EQ(windowText(control(savedColourBox)), L"0,0,0");
    EXPECT_FALSE(ticked(autoStartBox));
    EXPECT_FALSE(ticked(autoLoadBox));
    EXPECT_EQ(rampDistance(readDisplayRamp(), captured), 0) << "nothing written at start";
    closeApp();
    EXPECT_EQ(normalisedIniLines(readSettingsFile(app)),
              (std::vector<std::string>{"[Automatic]", "Automatic operation=No", "Automatically loaded=No"}));
}

TEST_F(Settings, AutomaticallyLoadedColourIsOnTheSlidersAndTheDisplayAtStart) {
    writeSettingsFile(app, "[Color values]\r\nR=-10\r\nG=-20\r\nB=-5\r\n[Automatic]\r\nAutomatically loaded=Yes\r\n");
    startApp();
    EXPECT_EQ(sliderPosition(control(redSlider)), 40);
    EXPECT_EQ(sliderPosition(control(greenSlider)), 30);
    EXPECT_EQ(sliderPosition(control(blueSlider)), 45);
    EXPECT_EQ(sliderPosition(control(brightnessSlider)), 100);
    EXPECT_EQ(windowText(control(colourGroup)), L"颜色调节[R:-10,G:-20,B:-5]");
    EXPECT_EQ(windowText(control(savedColourBox)), L"-10,-20,-5");
    EXPECT_TRUE(ticked(autoLoadBox));
    EXPECT_FALSE(ticked(autoStartBox));
    EXPECT_LE(rampDistance(readDisplayRamp(), expectedRamp(captured, -10, -20, -5)), displayTolerance);
    takeScreenshot("saved_colour_loaded_at_start");
    closeApp();
    EXPECT_EQ(stored("Automatic", "Automatically loaded"), "Yes");
    EXPECT_EQ(stored("Color values", "G"), "-20");
}

TEST_F(Settings, SaveClearAndLoadThroughTheButtons) {
    startApp();
    pressKey(VK_TAB);  // from the brightness slider to the red one
    for (int i = 0; i < 10; ++i) pressKey(VK_LEFT);
    clickWindow(control(saveColourButton));  // 保存当前色彩
    EXPECT_EQ(windowText(control(savedColourBox)), L"-10,0,0");
    EXPECT_EQ(stored("Color values", "R"), "-10");
    EXPECT_EQ(stored("Color values", "G"), "0");
    EXPECT_EQ(stored("Color values", "B"), "0");

    clickWindow(control(clearColourButton));  // 清除
    EXPECT_EQ(windowText(control(savedColourBox)), L"0,0,0");
    EXPECT_EQ(stored("Color values", "R"), "-10") << "clearing keeps the file";

    RECT track;
    GetWindowRect(control(blueSlider), &track);
    dragThumb(control(blueSlider), track.left - 30);
    EXPECT_EQ(windowText(control(colourGroup)), L"颜色调节[R:-10,G:0,B:-50]");

    clickWindow(control(loadColourButton));  // 载入色彩
    EXPECT_EQ(sliderPosition(control(redSlider)), 40);
    EXPECT_EQ(sliderPosition(control(blueSlider)), 50);
    EXPECT_EQ(windowText(control(colourGroup)), L"颜色调节[R:-10,G:0,B:0]");
    EXPECT_EQ(windowText(control(savedColourBox)), L"0,0,0");
    EXPECT_LE(rampDistance(readDisplayRamp(), expectedRamp(captured, -10, 0, 0)), displayTolerance);

    clickWindow(control(autoLoadBox));  // tick: the flag and the current colour at once
    EXPECT_TRUE(ticked(autoLoadBox));
    EXPECT_EQ(stored("Automatic", "Automatically loaded"), "Yes");
    EXPECT_EQ(windowText(control(savedColourBox)), L"-10,0,0");
    clickWindow(control(autoLoadBox));  // untick
    EXPECT_EQ(stored("Automatic", "Automatically loaded"), "No");
    EXPECT_EQ(windowText(control(savedColourBox)), L"0,0,0");
    closeApp();
}

struct BadFile {
    const char* name;
    std::string bytes;
    bool hasUnrelatedKey;
    const wchar_t* savedColourText;  // what the saved-colour box shows at start
    int slidersAfterLoad[3];         // the colour sliders once 载入色彩 is clicked
};

void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

const std::string unrelated = "\r\n[Unrelated]\r\nkeep=me\r\n";

std::vector<BadFile> badFiles() {
    std::string garbage;
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 37 + 11) % 256);
    std::string large;
    while (large.size() < 4 * 1024 * 1024) large += "[Filler" + std::to_string(large.size() % 97) + "]\r\nsome=text\r\n";
    return {
        {"Empty", "", false, L"0,0,0", {50, 50, 50}},
        {"BinaryGarbage", garbage + unrelated, true, L"0,0,0", {50, 50, 50}},
        {"SeveralMegabytes", large + unrelated, true, L"0,0,0", {50, 50, 50}},
        {"DuplicateSectionsAndKeys",
         "[Color values]\r\nR=-5\r\nR=-6\r\n[Automatic]\r\nAutomatically loaded=Yes\r\n[Color values]\r\nG=-7\r\n"
         "[Automatic]\r\nAutomatically loaded=No\r\n" + unrelated, true, L"-5,0,0", {45, 50, 50}},
        {"LinesWithoutEquals", "[Color values]\r\nR\r\n-5\r\n==\r\n[Automatic]\r\nYes\r\n" + unrelated, true,
         L"0,0,0", {50, 50, 50}},
        {"OverlongValues",
         "[Color values]\r\nR=" + std::string(100000, '7') + "\r\nG=-" + std::string(70000, '9') +
             "\r\n[Automatic]\r\nAutomatic operation=" + std::string(50000, 'Y') + "\r\n" + unrelated, true,
         L"2147483647,-2147483648,0", {100, 0, 50}},
    };
}

class BadSettings : public Settings, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSettings, CostTheUserNothing) {
    writeSettingsFile(app, GetParam().bytes);
    startApp();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(windowText(control(savedColourBox)), GetParam().savedColourText);
    clickWindow(control(loadColourButton));  // and it keeps working
    EXPECT_EQ(sliderPosition(control(redSlider)), GetParam().slidersAfterLoad[0]);
    EXPECT_EQ(sliderPosition(control(greenSlider)), GetParam().slidersAfterLoad[1]);
    EXPECT_EQ(sliderPosition(control(blueSlider)), GetParam().slidersAfterLoad[2]);
    EXPECT_EQ(sliderPosition(control(brightnessSlider)), 100);
    const bool loadsAtStart = ticked(autoLoadBox);
    closeApp();
    if (GetParam().hasUnrelatedKey) {
        EXPECT_EQ(stored("Unrelated", "keep"), "me") << "other keys survive the writes";
    }
    EXPECT_EQ(stored("Automatic", "Automatic operation"), "No");
    EXPECT_EQ(stored("Automatic", "Automatically loaded"), loadsAtStart ? "Yes" : "No");
}

INSTANTIATE_TEST_SUITE_P(Settings, BadSettings, ::testing::ValuesIn(badFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, AnUnwritableSettingsFileIsSaidOnceAndCostsTheUserNothingElse) {
    // A folder where the file should be: every read is empty, every write fails.
    CreateDirectoryW((app.folder() + L"\\Save.ini").c_str(), nullptr);
    startApp();
    EXPECT_EQ(windowText(control(savedColourBox)), L"0,0,0");
    pressKey(VK_TAB);
    pressKey(VK_LEFT);  // red to 49
    clickWindow(control(saveColourButton));
    HWND box = waitForMessageBox(window);
    ASSERT_NE(box, nullptr) << "the failed save is reported";
    EXPECT_EQ(windowText(box), L"设置未保存");
    const std::wstring text = messageBoxText(box);
    EXPECT_NE(text.find(app.folder() + L"\\Save.ini"), std::wstring::npos) << narrowPath(text);
    EXPECT_EQ(messageBoxIcon(box), IDI_WARNING);
    takeScreenshot("settings_not_saved");
    dismissMessageBox(box);
    EXPECT_EQ(windowText(control(savedColourBox)), L"-1,0,0") << "the program works on";

    for (int save = 0; save < 3; ++save) clickWindow(control(saveColourButton));
    clickWindow(control(autoLoadBox));
    clickWindow(control(autoLoadBox));
    EXPECT_EQ(waitForMessageBox(window, 1500), nullptr) << "once per run";
    closeApp();
    EXPECT_EQ(GetFileAttributesW((app.folder() + L"\\Save.ini").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

}  // namespace
