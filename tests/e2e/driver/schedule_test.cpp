// Night on a schedule with the real program and a real ramp: a night that
// starts a minute from now fades the display to Night, a manual Normal then
// holds; a warm night fades to Night times its temperature's factors; by day the user's own extra dimming stays through a restart and
// --schedule on; the settings dialog from the system menu stores its keys, and
// a bad latitude keeps it open with the message.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "command_process.h"
#include "engine/colour_temperature.h"
#include "platform/dialog.h"
#include "platform/win32/identifiers.h"
#include "program_test.h"
#include "screenshots.h"
#include "user_input.h"
#include "window_reading.h"

namespace {

using enum Control;

std::string clockText(int minuteOfDay) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minuteOfDay / 60 % 24, minuteOfDay % 60);
    return text;
}

HWND settingsDialog(HWND owner) {
    return shownOwnedWindow(owner, settingsDialogClassName);
}

// The letter after the '&' of a control's text, or 0.
wchar_t mnemonicOf(HWND control) {
    const std::wstring text = windowText(control);
    const std::size_t mark = text.find(L'&');
    return mark != std::wstring::npos && mark + 1 < text.size() ? text[mark + 1] : 0;
}

void typeInto(HWND box, const std::wstring& text) {
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int localMinuteOfDay() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now.wHour * 60 + now.wMinute;
}

class Schedule : public ProgramTest {
protected:
    // Night begins at the first whole minute at least a minute away and fades in one.
    void storeANightAMinuteAhead(const std::string& moreKeys = "") {
        // The program and this driver share Wine's time zone: local times agree.
        SYSTEMTIME now;
        GetLocalTime(&now);
        const int nowSeconds = now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
        const int nightStarts = (nowSeconds + 60 + 59) / 60;
        writeSettingsFile(app, "[Schedule]\r\nEnabled=Yes\r\nNight starts=" + clockText(nightStarts) +
                                   "\r\nNormal returns=" + clockText(nightStarts + 12 * 60) +
                                   "\r\nFade minutes=1\r\n" + moreKeys);
    }
};

Ramp warmed(const Ramp& ramp, int kelvin) {
    return warmedRamp(ramp, factorsForColourTemperature(kelvin));
}

TEST_F(Schedule, ANightStartingAMinuteFromNowFadesToNightAndAManualNormalHolds) {
    storeANightAMinuteAhead();
    startApp();
    ASSERT_EQ(sliderPosition(control(brightnessSlider)), 100);

    std::set<int> positions;
    bool intermediateRampSeen = false;
    const DWORD end = GetTickCount() + 200000;
    while (sliderPosition(control(brightnessSlider)) != 70 && static_cast<LONG>(end - GetTickCount()) > 0) {
        pumpFor(400);
        const int position = sliderPosition(control(brightnessSlider));
        positions.insert(position);
        const int offset = (position - 100) / 2;
        if (position > 70 && position < 98 &&
            rampDistance(readDisplayRamp(), expectedRamp(captured, offset, offset, offset)) <= displayTolerance &&
            rampDistance(readDisplayRamp(), captured) > displayTolerance)
            intermediateRampSeen = true;
    }
    pumpFor(1000);
    EXPECT_EQ(sliderPosition(control(brightnessSlider)), 70);
    EXPECT_EQ(windowText(control(brightnessGroup)), L"亮度整体调节 [亮度:-30]");
    EXPECT_LE(rampDistance(readDisplayRamp(), expectedRamp(captured, -15, -15, -15)), displayTolerance);
    EXPECT_GE(positions.size(), 8u) << "the slider went through the steps between";
    EXPECT_TRUE(intermediateRampSeen) << "the display showed the ramps between";

    pressButton(control(normalButton));
    pumpFor(5000);
    EXPECT_EQ(sliderPosition(control(brightnessSlider)), 100);
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance) << "Normal holds";

    closeApp();
}

// Wine takes a warmed ramp: a row times a factor keeps its black level and its
// shape, which is what its gamma-ramp check looks at (not the band Windows keeps).
TEST_F(Schedule, AWarmNightFadesToNightTimesItsTemperaturesFactorsThroughWarmerRamps) {
    storeANightAMinuteAhead("Night temperature=3400\r\n");
    startApp();
    ASSERT_EQ(sliderPosition(control(brightnessSlider)), 100);

    std::set<int> warmthsSeen;  // the temperatures of intermediate ramps found on the display
    const DWORD end = GetTickCount() + 200000;
    while (sliderPosition(control(brightnessSlider)) != 70 && static_cast<LONG>(end - GetTickCount()) > 0) {
        pumpFor(400);
        const int step = 100 - sliderPosition(control(brightnessSlider));
        const int offset = -step / 2, kelvin = colourTemperatureAtStep(6500, 3400, step, 30);
        const Ramp shown = readDisplayRamp();
        if (kelvin < 6500 && kelvin > 3400 &&
            rampDistance(shown, warmed(expectedRamp(captured, offset, offset, offset), kelvin)) <= displayTolerance &&
            rampDistance(shown, warmed(expectedRamp(captured, offset, offset, offset), 6500)) > displayTolerance)
            warmthsSeen.insert(kelvin);
    }
    pumpFor(1000);
    ASSERT_EQ(sliderPosition(control(brightnessSlider)), 70);
    const Ramp warmNight = warmed(expectedRamp(captured, -15, -15, -15), 3400);
    EXPECT_LE(rampDistance(readDisplayRamp(), warmNight), displayTolerance) << "Night times the 3400 K factors";
    EXPECT_GT(rampDistance(warmNight, expectedRamp(captured, -15, -15, -15)), 20 * displayTolerance)
        << "and that is far from Night alone";
    EXPECT_GE(warmthsSeen.size(), 3u) << "the display showed warmer ramps on the way";
    const CommandRun status = runCommand(app.exePath(), L"--status");
    EXPECT_NE(status.output.find("schedule enabled=yes period=night"), std::string::npos) << status.output;
    EXPECT_NE(status.output.find("\r\ncolour-temperature kelvin=3400\r\n"), std::string::npos) << status.output;

    closeApp();
}

TEST_F(Schedule, ByDayTheUsersStoredLevelSurvivesScheduleOnAndARestart) {
    // The day from six hours ago to six hours ahead; a darker night's level.
    const int now = localMinuteOfDay();
    writeSettingsFile(app, "[Extra dimming]\r\nLevel=40\r\n[Schedule]\r\nEnabled=No\r\nNight starts=" +
                               clockText(now + 6 * 60) + "\r\nNormal returns=" + clockText(now + 18 * 60) +
                               "\r\nFade minutes=0\r\nNight dimming=60\r\n");
    const auto expectLevel40 = [&](const char* when) {
        const std::string stored = readSettingsFile(app);
        EXPECT_NE(stored.find("Level=40"), std::string::npos) << when << ":\n" << stored;
        const CommandRun status = runCommand(app.exePath(), L"--status");
        EXPECT_NE(status.output.find("extra-dimming level=40\r\n"), std::string::npos) << when << ":\n" << status.output;
        EXPECT_NE(status.output.find("schedule enabled=yes period=day"), std::string::npos) << when << ":\n" << status.output;
    };
    startApp();
    const CommandRun on = runCommand(app.exePath(), L"--schedule on");
    EXPECT_EQ(on.exitCode, 0u) << on.output;
    expectLevel40("after --schedule on");
    closeApp();

    startApp();
    expectLevel40("after a restart");
    closeApp();
}

TEST_F(Schedule, TheDialogFromTheSystemMenuStoresItsKeysAndABadLatitudeKeepsItOpen) {
    startApp();
    // Alt+Space opens the system menu; above the close item are 设置… and 暂停一小时.
    // Wine puts its own "About Wine" last, below the close item.
    pressKeys({VK_MENU, VK_SPACE});
    ASSERT_NE(waitForPopupMenu(), nullptr) << "the system menu";
    pressKey(VK_UP);  // round to the last item, About Wine
    pressKey(VK_UP);  // the close item
    pressKey(VK_UP);  // over the separator to 暂停一小时
    pressKey(VK_UP);  // 设置…
    takeScreenshot("settings_system_menu");
    pressKey(VK_RETURN);
    HWND dialog = waitForSettingsDialog(window, true);
    ASSERT_NE(dialog, nullptr) << "the settings dialog";
    EXPECT_EQ(windowText(dialog), L"设置");
    EXPECT_FALSE(IsWindowEnabled(window)) << "modal: the main window takes no input";
    EXPECT_EQ(windowText(dialogItem(dialog, DialogControl::scheduleGroup)), L"定时");
    EXPECT_EQ(windowText(dialogItem(dialog, DialogControl::fadeMinutesBox)), L"20");
    EXPECT_EQ(windowText(dialogItem(dialog, DialogControl::nightStartsBox)), L"21:00");
    EXPECT_EQ(windowText(dialogItem(dialog, DialogControl::nightTemperatureBox)), L"6500");
    EXPECT_EQ(windowText(dialogItem(dialog, DialogControl::nightBacklightBox)), L"") << "off by default";
    takeScreenshot("settings_dialog");

    // Tick by keyboard, choose 日落, a bad latitude.
    SetForegroundWindow(dialog);
    pumpFor(200);
    pressKeys({VK_MENU, 'E'});
    EXPECT_TRUE(::ticked(dialogItem(dialog, DialogControl::scheduleEnabledBox)));
    typeInto(dialogItem(dialog, DialogControl::nightStartsBox), L"日落");
    typeInto(dialogItem(dialog, DialogControl::normalReturnsBox), L"06:45");
    typeInto(dialogItem(dialog, DialogControl::latitudeBox), L"91");
    typeInto(dialogItem(dialog, DialogControl::longitudeBox), L"116.4");
    typeInto(dialogItem(dialog, DialogControl::nightTemperatureBox), L"3400");
    typeInto(dialogItem(dialog, DialogControl::nightBacklightBox), L"30");
    pressButton(dialogItem(dialog, DialogControl::okButton));
    // Until the click has been handled: the fault is said.
    const ULONGLONG saidBy = GetTickCount64() + 5000;
    while (windowText(dialogItem(dialog, DialogControl::faultText)).empty() && GetTickCount64() < saidBy) pumpFor(50);
    ASSERT_EQ(settingsDialog(window), dialog) << "a bad latitude keeps the dialog open";
    EXPECT_EQ(windowText(dialogItem(dialog, DialogControl::faultText)).rfind(L"纬度", 0), 0u);
    EXPECT_EQ(readSettingsFile(app).find("[Schedule]"), std::string::npos) << "nothing stored";
    takeScreenshot("settings_dialog_fault");

    // Put right; Enter is OK.
    typeInto(dialogItem(dialog, DialogControl::latitudeBox), L"39.9");
    SetFocus(nullptr);
    SetForegroundWindow(dialog);
    pumpFor(200);
    pressKey(VK_RETURN);
    EXPECT_EQ(waitForSettingsDialog(window, false), nullptr) << "OK closes it";
    EXPECT_TRUE(IsWindowEnabled(window));
    const std::string stored = readSettingsFile(app);
    for (const char* line : {"[Schedule]", "Enabled=Yes", "Night starts=sunset", "Normal returns=06:45",
                             "Latitude=39.9", "Longitude=116.4", "Fade minutes=20", "Night temperature=3400",
                             "Night backlight=30"})
        EXPECT_NE(stored.find(line), std::string::npos) << line << " in\n" << stored;

    // Escape is Cancel: nothing changes.
    PostMessageW(window, WM_SYSCOMMAND, firstSystemMenuId, 0);
    dialog = waitForSettingsDialog(window, true);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(windowText(dialogItem(dialog, DialogControl::nightStartsBox)), L"日落");
    typeInto(dialogItem(dialog, DialogControl::fadeMinutesBox), L"99");
    SetForegroundWindow(dialog);
    pumpFor(200);
    pressKey(VK_ESCAPE);
    EXPECT_EQ(waitForSettingsDialog(window, false), nullptr) << "Escape closes it";
    EXPECT_EQ(readSettingsFile(app), stored);

    closeApp();
}

TEST_F(Schedule, EveryUnderlinedLetterOfTheDialogTakesTheFocusToItsField) {
    startApp();
    // The system menu's item by its own letter.
    pressKeys({VK_MENU, VK_SPACE});
    ASSERT_NE(waitForPopupMenu(), nullptr) << "the system menu";
    pressKey('T');
    HWND dialog = waitForSettingsDialog(window, true);
    ASSERT_NE(dialog, nullptr) << "T chooses 设置(T)…";
    SetForegroundWindow(dialog);
    pumpFor(200);
    ASSERT_TRUE(hasFocus(dialogItem(dialog, DialogControl::scheduleEnabledBox)));

    // Alt with a label's letter goes to the field after the label; a checkbox's letter ticks it.
    struct Mnemonic {
        wchar_t letter;
        DialogControl field;
    };
    const Mnemonic mnemonics[] = {
        {L'N', DialogControl::nightStartsBox}, {L'R', DialogControl::normalReturnsBox},
        {L'L', DialogControl::latitudeBox},    {L'G', DialogControl::longitudeBox},
        {L'F', DialogControl::fadeMinutesBox}, {L'D', DialogControl::nightDimmingBox},
        {L'K', DialogControl::nightTemperatureBox}, {L'V', DialogControl::nightBacklightBox},
        {L'M', DialogControl::dimmingSlider},
        {L'S', DialogControl::displayChoice},       {L'C', DialogControl::correctionSlider},
        {L'A', DialogControl::leftAloneBox},        {L'H', DialogControl::brightnessStepsBox},
        {L'B', DialogControl::backlightSlider},
        {L'P', DialogControl::pauseFullScreenBox},  {L'W', DialogControl::pauseProgramsBox},
        {L'U', DialogControl::stepsUnderPointerBox}, {L'O', DialogControl::onScreenLevelBox},
        {L'E', DialogControl::scheduleEnabledBox},  // last: the Tab walk below starts from it
    };
    for (const Mnemonic& mnemonic : mnemonics) {
        pressKeys({VK_MENU, static_cast<WORD>(mnemonic.letter)});
        EXPECT_TRUE(hasFocus(dialogItem(dialog, mnemonic.field))) << "Alt+" << static_cast<char>(mnemonic.letter);
    }
    EXPECT_TRUE(::ticked(dialogItem(dialog, DialogControl::scheduleEnabledBox))) << "Alt+E ticks the box";
    EXPECT_TRUE(::ticked(dialogItem(dialog, DialogControl::leftAloneBox))) << "Alt+A ticks the box";
    EXPECT_TRUE(::ticked(dialogItem(dialog, DialogControl::brightnessStepsBox))) << "Alt+H ticks the box";
    EXPECT_TRUE(::ticked(dialogItem(dialog, DialogControl::pauseFullScreenBox))) << "Alt+P ticks the box";
    EXPECT_TRUE(::ticked(dialogItem(dialog, DialogControl::stepsUnderPointerBox))) << "Alt+U ticks the box";
    EXPECT_FALSE(::ticked(dialogItem(dialog, DialogControl::onScreenLevelBox))) << "Alt+O clears the box, on by default";
    takeScreenshot("settings_dialog_mnemonics");

    // The table holds every letter the dialog underlines.
    std::set<wchar_t> underlined, tried;
    for (int i = 0; i < dialogControlCount; ++i) {
        if (wchar_t letter = mnemonicOf(dialogItem(dialog, static_cast<DialogControl>(i)))) {
            EXPECT_TRUE(underlined.insert(letter).second) << "a letter underlined twice: " << static_cast<char>(letter);
        }
    }
    for (const Mnemonic& mnemonic : mnemonics) tried.insert(mnemonic.letter);
    tried.insert(L'I');  // 识别: a button, which shows the monitors' numbers (e2e.OnScreen)
    EXPECT_EQ(underlined, tried);

    // Tab still visits every field in the table's order, and round.
    const DialogControl tabOrder[] = {
        DialogControl::nightStartsBox, DialogControl::normalReturnsBox, DialogControl::latitudeBox,
        DialogControl::longitudeBox,   DialogControl::fadeMinutesBox,   DialogControl::nightDimmingBox,
        DialogControl::nightTemperatureBox, DialogControl::nightBacklightBox, DialogControl::dimmingSlider,
        DialogControl::displayChoice,
        // the correction slider is greyed while the display is left alone (Alt+A above)
        // the 背光 slider is there: the prefix's simulated monitors answer
        DialogControl::leftAloneBox,   DialogControl::identifyButton, DialogControl::backlightSlider,
        DialogControl::brightnessStepsBox,
        DialogControl::pauseFullScreenBox, DialogControl::pauseProgramsBox,
        DialogControl::normalKeyBox, DialogControl::nightKeyBox, DialogControl::gameKeyBox,
        DialogControl::brighterKeyBox, DialogControl::darkerKeyBox, DialogControl::warmerKeyBox,
        DialogControl::coolerKeyBox, DialogControl::backlightUpKeyBox, DialogControl::backlightDownKeyBox,
        DialogControl::pauseKeyBox, DialogControl::showWindowKeyBox,
        DialogControl::stepsUnderPointerBox, DialogControl::onScreenLevelBox, DialogControl::okButton,
        DialogControl::cancelButton,   DialogControl::scheduleEnabledBox,
    };
    for (DialogControl field : tabOrder) {
        pressKey(VK_TAB);
        EXPECT_TRUE(hasFocus(dialogItem(dialog, field))) << "Tab to control " << indexOf(field);
    }
    pressKeys({VK_SHIFT, VK_TAB});
    ASSERT_TRUE(hasFocus(dialogItem(dialog, DialogControl::cancelButton)));
    // Enter presses the button that has the focus: Cancel, and nothing is stored.
    pressKey(VK_RETURN);
    EXPECT_EQ(waitForSettingsDialog(window, false), nullptr) << "Enter on 取消 closes it";
    EXPECT_EQ(readSettingsFile(app).find("[Schedule]"), std::string::npos) << "nothing stored";

    closeApp();
}

}  // namespace
