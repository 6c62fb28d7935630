// Saving, clearing and loading the saved colour, and the box that loads it at start.
#include <gtest/gtest.h>

#include <fstream>

#include "controller/adjustment.h"
#include "engine/ramp.h"
#include "integration/settings.h"
#include "platform/settings_file.h"
#include "shell/program.h"
#include "tests/fake/fake.h"

namespace {

using enum Control;

class SavedColour : public ::testing::Test {
protected:
    void SetUp() override {
        resetFake();
        brightnessOffset = redOffset = greenOffset = blueOffset = 0;
        savedRed = savedGreen = savedBlue = 0;
    }

    void start(const std::string& settings = "") {
        if (!settings.empty()) std::ofstream(fake.runDirectory + "/Save.ini", std::ios::binary) << settings;
        fakeWindowFromLayout();
        onMainWindowCreated();
        fake.log.clear();
        fake.rampWrites.clear();
    }

    std::string stored(const char* key) { return iniRead(settingsPath(), "Color values", key); }
};

TEST_F(SavedColour, SaveThenMoveThenLoadBringsTheColourBackInThreeWrites) {
    start();
    userMovesSlider(滑块条2, 60);
    userMovesSlider(滑块条3, 30);
    userMovesSlider(滑块条4, 55);
    userClicks(按钮5);  // 保存当前色彩
    EXPECT_EQ(fake.texts[int(编辑框1)], "10,-20,5");
    EXPECT_EQ(stored("R"), "10");
    EXPECT_EQ(stored("G"), "-20");
    EXPECT_EQ(stored("B"), "5");

    userMovesSlider(滑块条2, 0);
    userMovesSlider(滑块条3, 90);
    userMovesSlider(滑块条4, 100);
    fake.rampWrites.clear();
    userClicks(按钮4);  // 载入色彩

    EXPECT_EQ(fake.sliderPositions[int(滑块条2)], 60);
    EXPECT_EQ(fake.sliderPositions[int(滑块条3)], 30);
    EXPECT_EQ(fake.sliderPositions[int(滑块条4)], 55);
    EXPECT_EQ(redOffset, 10);
    EXPECT_EQ(greenOffset, -20);
    EXPECT_EQ(blueOffset, 5);
    EXPECT_EQ(fake.texts[int(分组框2)], "颜色调节[R:10,G:-20,B:5]");
    ASSERT_EQ(fake.rampWrites.size(), 3u);
    EXPECT_EQ(fake.rampWrites[0], rampForOffsets(10, 40, 50)) << "red loaded, green and blue as they stood";
    EXPECT_EQ(fake.rampWrites[1], rampForOffsets(10, -20, 50)) << "then green";
    EXPECT_EQ(fake.rampWrites[2], rampForOffsets(10, -20, 5)) << "then blue";
}

TEST_F(SavedColour, SavingTouchesNeitherSlidersNorDisplayNorCaptions) {
    start();
    userClicks(按钮2);  // Night
    fake.log.clear();
    userClicks(按钮5);
    EXPECT_EQ(loggedCalls({"setSliderPosition", "setCaption", "setDeviceGammaRamp", "setEditText", "iniWrite"}),
              (std::vector<std::string>{"setEditText(编辑框1,-15,-15,-15)", "iniWrite(Color values,R,-15)",
                                        "iniWrite(Color values,G,-15)", "iniWrite(Color values,B,-15)"}));
    EXPECT_EQ(savedRed, -15);
}

TEST_F(SavedColour, ClearEmptiesOnlyTheTextAndLoadStillLoads) {
    start("[Color values]\r\nR=-10\r\nG=4\r\nB=0\r\n");
    userClicks(按钮6);  // 清除
    EXPECT_EQ(fake.texts[int(编辑框1)], "0,0,0");
    EXPECT_EQ(stored("R"), "-10");
    EXPECT_EQ(savedRed, -10);

    userClicks(按钮4);
    EXPECT_EQ(fake.sliderPositions[int(滑块条2)], 40);
    EXPECT_EQ(fake.sliderPositions[int(滑块条3)], 54);
    EXPECT_EQ(redOffset, -10);
    EXPECT_EQ(greenOffset, 4);
    EXPECT_EQ(fake.texts[int(编辑框1)], "0,0,0");
}

TEST_F(SavedColour, SaveRightAfterAStartThatDidNotLoadSavesTheFileColourAgain) {
    start("[Color values]\r\nR=10\r\nG=-5\r\nB=20\r\n");
    userClicks(按钮5);
    EXPECT_EQ(stored("R"), "10");
    EXPECT_EQ(stored("G"), "-5");
    EXPECT_EQ(stored("B"), "20");
    EXPECT_EQ(fake.texts[int(编辑框1)], "10,-5,20");
}

TEST_F(SavedColour, TickingWritesYesBeforeSavingTheCurrentColour) {
    start();
    userMovesSlider(滑块条4, 20);
    fake.log.clear();
    userClicks(选择框2);
    EXPECT_EQ(loggedCalls({"iniWrite", "setEditText"}),
              (std::vector<std::string>{"iniWrite(Automatic,Automatically loaded,Yes)", "setEditText(编辑框1,0,0,-30)",
                                        "iniWrite(Color values,R,0)", "iniWrite(Color values,G,0)",
                                        "iniWrite(Color values,B,-30)"}));
    EXPECT_EQ(savedBlue, -30);
}

TEST_F(SavedColour, UntickingWritesNoAndClearsOnlyTheText) {
    start("[Color values]\r\nR=7\r\nG=8\r\nB=9\r\n[Automatic]\r\nAutomatically loaded=Yes\r\n");
    ASSERT_EQ(fake.checked[int(选择框2)], 1);
    userClicks(选择框2);
    EXPECT_EQ(fake.checked[int(选择框2)], 0);
    EXPECT_EQ(loggedCalls({"iniWrite", "setEditText"}),
              (std::vector<std::string>{"iniWrite(Automatic,Automatically loaded,No)", "setEditText(编辑框1,0,0,0)"}));
    EXPECT_EQ(stored("R"), "7");
    onMainWindowDestroyed();

    // The next start shows the stored colour again and does not load it.
    start();
    EXPECT_EQ(fake.texts[int(编辑框1)], "7,8,9");
    EXPECT_EQ(fake.sliderPositions[int(滑块条2)], 50);
    EXPECT_EQ(fake.checked[int(选择框2)], 0);
}

TEST_F(SavedColour, AllZeroColourLoadsToTheMiddle) {
    start("[Color values]\r\nR=0\r\nG=0\r\nB=0\r\n");
    userMovesSlider(滑块条2, 90);
    userClicks(按钮4);
    EXPECT_EQ(fake.sliderPositions[int(滑块条2)], 50);
    EXPECT_EQ(redOffset, 0);
    EXPECT_EQ(fake.texts[int(分组框2)], "颜色调节[R:0,G:0,B:0]");
}

}  // namespace
