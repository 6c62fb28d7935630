// Each display its own, with the real program on two monitors: a correction on
// the second from the command line, the first left alone, --status showing
// both, and the settings dialog's 显示器 group by keyboard. Every display's
// device context writes the one X ramp here, so the ramp read is the last one
// written; which context got which ramp is logged from inside the program by
// ramp_write_log.dll, hooked into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "command_process.h"
#include "platform/dialog.h"
#include "platform/win32/identifiers.h"
#include "program_test.h"
#include "ramp_writes.h"
#include "screenshots.h"
#include "user_input.h"
#include "window_reading.h"

namespace {

using enum Control;

// The line --status prints for the display with this number.
std::string displayLine(const std::string& status, int number) {
    const std::string field = " number=" + std::to_string(number) + " ";
    const std::size_t at = status.find(field);
    if (at == std::string::npos) return {};
    const std::size_t start = status.rfind("display ", at);
    // Up to the backlight, which is the simulated monitors' and e2e.Backlight's to test.
    const std::size_t end = std::min(status.find("\r\n", at), status.find(" backlight=", at));
    return status.substr(start, end - start);
}

class PerDisplay : public ProgramTest {
protected:
    CommandRun command(const std::wstring& arguments) { return runCommand(app.exePath(), arguments); }
    std::string status() { return command(L"--status").output; }
    void openDialog() {
        PostMessageW(window, WM_SYSCOMMAND, firstSystemMenuId, 0);
        dialog = waitForSettingsDialog(window, true);
        ASSERT_NE(dialog, nullptr) << "the settings dialog";
        SetForegroundWindow(dialog);
        pumpFor(300);
    }

    HWND dialog = nullptr;
};

TEST_F(PerDisplay, ACorrectionOnTheSecondThenTheFirstLeftAloneAsStatusShows) {
    startApp();
    ASSERT_FALSE(HasFatalFailure());

    CommandRun run = command(L"--correction 2 -20");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, "显示器 2（\\\\.\\DISPLAY2）的亮度修正已设为 -20\r\n");
    EXPECT_NE(readSettingsFile(app).find("[Display correction]"), std::string::npos);

    pressButton(control(nightButton));
    std::string shown = status();
    EXPECT_EQ(displayLine(shown, 1), "display \\\\.\\DISPLAY1 adjusted=yes brightness=-30 red=-15 green=-15 "
                                     "blue=-15 ramp=read number=1 correction=0 left-alone=no")
        << shown;
    EXPECT_EQ(displayLine(shown, 2), "display \\\\.\\DISPLAY2 adjusted=yes brightness=-30 red=-15 green=-15 "
                                     "blue=-15 ramp=read number=2 correction=-20 left-alone=no")
        << shown;
    // The second display is written after the first: the one X ramp shows its own.
    EXPECT_LE(rampDistance(readDisplayRamp(), expectedRamp(captured, -35, -35, -35)), displayTolerance);

    run = command(L"--leave-alone \\\\.\\display1 on");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, "显示器 1（\\\\.\\DISPLAY1）已设为不调节\r\n");
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance) << "its captured ramp put back";

    // Game lifts the black level, which Wine refuses: the answer names the
    // display that was written and refused it, and not the one left alone.
    run = command(L"--game");
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.output, "已切换到游戏模式，但 \\\\.\\DISPLAY2 没有接受新的伽马曲线\r\n");
    shown = status();
    EXPECT_EQ(displayLine(shown, 1), "display \\\\.\\DISPLAY1 adjusted=no brightness=50 red=25 green=25 "
                                     "blue=25 ramp=read number=1 correction=0 left-alone=yes")
        << shown;
    EXPECT_EQ(displayLine(shown, 2), "display \\\\.\\DISPLAY2 adjusted=refused brightness=50 red=25 green=25 "
                                     "blue=25 ramp=read number=2 correction=-20 left-alone=no")
        << shown;

    // A darkening Wine takes: the X ramp is the second display's own, corrected.
    run = command(L"--brightness -40");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_LE(rampDistance(readDisplayRamp(), expectedRamp(captured, -40, -40, -40)), displayTolerance);

    run = command(L"--correction 3 5");
    EXPECT_EQ(run.exitCode, 2u) << "bad input";
    EXPECT_EQ(run.output, "没有编号为 3 的显示器；连接着的显示器：1 \\\\.\\DISPLAY1、2 \\\\.\\DISPLAY2\r\n"
                          "用法见 澄晖屏幕亮度调节器v1.0.exe --help\r\n");

    const std::string stored = readSettingsFile(app);
    EXPECT_NE(stored.find("[Displays left alone]"), std::string::npos) << stored;
    EXPECT_NE(stored.find("=Yes"), std::string::npos) << stored;
    closeApp();  // also checks the X ramp is back at what was captured
}

// A correction stored by an earlier run shows from the start, at Normal, with
// nothing else asked: the second display's context writes the one X ramp.
TEST_F(PerDisplay, AStoredCorrectionIsWrittenAtStart) {
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(command(L"--correction 2 -10").exitCode, 0u);
    closeApp();

    startApp();
    ASSERT_FALSE(HasFatalFailure());
    const std::string shown = status();
    EXPECT_EQ(displayLine(shown, 1), "display \\\\.\\DISPLAY1 adjusted=no brightness=0 red=0 green=0 blue=0 "
                                     "ramp=read number=1 correction=0 left-alone=no")
        << shown;
    EXPECT_EQ(displayLine(shown, 2), "display \\\\.\\DISPLAY2 adjusted=yes brightness=0 red=0 green=0 blue=0 "
                                     "ramp=read number=2 correction=-10 left-alone=no")
        << shown;
    EXPECT_LE(rampDistance(readDisplayRamp(), expectedRamp(captured, -10, -10, -10)), displayTolerance)
        << "written at start, before any adjustment";
    closeApp();
}

TEST_F(PerDisplay, EachDisplaysContextGetsItsOwnRampAndOneLeftAloneIsNeverWritten) {
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    RampWrites writes;
    ASSERT_TRUE(writes.hookInto(window)) << "ramp_write_log.dll in the program";
    ASSERT_EQ(command(L"--correction 2 -20").exitCode, 0u);

    writes.forget();
    pressButton(control(nightButton));
    ULONG64 first = 0, second = 0;  // the two displays' contexts, told by what they got
    for (const RampWrites::Write& write : writes.taken()) {
        if (rampDistance(write.ramp, expectedRamp(captured, -15, -15, -15)) <= displayTolerance) first = write.dc;
        if (rampDistance(write.ramp, expectedRamp(captured, -35, -35, -35)) <= displayTolerance) second = write.dc;
    }
    ASSERT_NE(first, 0u) << "Night on the first display";
    ASSERT_NE(second, 0u) << "Night and its correction on the second";
    ASSERT_NE(first, second) << "two contexts, each with its own ramp";

    writes.forget();
    ASSERT_EQ(command(L"--leave-alone 1 on").exitCode, 0u);
    const std::vector<RampWrites::Write> putBack = writes.taken();
    ASSERT_FALSE(putBack.empty());
    EXPECT_EQ(putBack.front().dc, first);
    EXPECT_LE(rampDistance(putBack.front().ramp, captured), displayTolerance) << "its captured ramp put back first";

    // From here on the first display's context is never written: not by an
    // adjustment, not by the keeper's look every 4 s, not at close.
    writes.forget();
    ASSERT_EQ(command(L"--brightness -40").exitCode, 0u);
    pumpFor(5000);
    closeApp();
    const std::vector<RampWrites::Write> after = writes.taken();
    ASSERT_FALSE(after.empty());
    for (const RampWrites::Write& write : after) EXPECT_EQ(write.dc, second) << "only the second display is written";
    EXPECT_LE(rampDistance(after.front().ramp, expectedRamp(captured, -40, -40, -40)), displayTolerance);
    EXPECT_LE(rampDistance(after.back().ramp, captured), displayTolerance) << "at close, its captured ramp";
}

TEST_F(PerDisplay, TheDialogsGroupByKeyboardIsLiveStoredByOkAndPutBackByEscape) {
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    openDialog();
    ASSERT_FALSE(HasFatalFailure());
    const HWND choice = dialogItem(dialog, DialogControl::displayChoice);
    const HWND slider = dialogItem(dialog, DialogControl::correctionSlider);
    EXPECT_EQ(windowText(dialogItem(dialog, DialogControl::displayGroup)), L"显示器");
    EXPECT_EQ(windowText(choice).rfind(L"1：", 0), 0u) << "the first display chosen";
    takeScreenshot("settings_dialog_displays_opened");  // its correction 0 drawn in the middle

    pressKeys({VK_MENU, 'S'});
    EXPECT_TRUE(hasFocus(choice));
    pressKey(VK_DOWN);
    EXPECT_EQ(windowText(choice).rfind(L"2：", 0), 0u);
    EXPECT_NE(windowText(choice).find(L"×"), std::wstring::npos) << "with its resolution";
    pressKeys({VK_MENU, 'C'});
    EXPECT_TRUE(hasFocus(slider));
    pressKey(VK_PRIOR);
    pressKey(VK_PRIOR);
    EXPECT_EQ(sliderPosition(slider), -20);
    EXPECT_EQ(windowText(dialogItem(dialog, DialogControl::correctionValue)), L"-20");
    EXPECT_NE(displayLine(status(), 2).find(" correction=-20 left-alone=no"), std::string::npos) << "live";
    EXPECT_LE(rampDistance(readDisplayRamp(), expectedRamp(captured, -20, -20, -20)), displayTolerance);
    pressKeys({VK_MENU, 'A'});
    EXPECT_TRUE(::ticked(dialogItem(dialog, DialogControl::leftAloneBox)));
    EXPECT_FALSE(IsWindowEnabled(slider));
    EXPECT_NE(displayLine(status(), 2).find(" left-alone=yes"), std::string::npos);
    takeScreenshot("settings_dialog_displays");

    pressKey(VK_ESCAPE);
    ASSERT_EQ(waitForSettingsDialog(window, false), nullptr) << "Escape is Cancel";
    EXPECT_NE(displayLine(status(), 2).find(" correction=0 left-alone=no"), std::string::npos) << "put back";
    EXPECT_EQ(readSettingsFile(app).find("[Display"), std::string::npos) << "nothing stored";

    // Tab from the list walks the group, then the brightness steps' box, the 暂停 group, the
    // 按键 column and the buttons.
    openDialog();
    ASSERT_FALSE(HasFatalFailure());
    pressKeys({VK_MENU, 'S'});
    pressKey(VK_DOWN);
    // The 背光 slider too: the prefix's simulated monitors answer.
    const DialogControl tabOrder[] = {
        DialogControl::correctionSlider,   DialogControl::leftAloneBox,      DialogControl::identifyButton,
        DialogControl::backlightSlider,    DialogControl::brightnessStepsBox, DialogControl::pauseFullScreenBox,
        DialogControl::pauseProgramsBox,   DialogControl::normalKeyBox,      DialogControl::nightKeyBox,
        DialogControl::gameKeyBox,         DialogControl::brighterKeyBox,    DialogControl::darkerKeyBox,
        DialogControl::warmerKeyBox,       DialogControl::coolerKeyBox,      DialogControl::backlightUpKeyBox,
        DialogControl::backlightDownKeyBox, DialogControl::pauseKeyBox,      DialogControl::showWindowKeyBox,
        DialogControl::stepsUnderPointerBox, DialogControl::onScreenLevelBox, DialogControl::okButton};
    for (DialogControl field : tabOrder) {
        pressKey(VK_TAB);
        EXPECT_TRUE(hasFocus(dialogItem(dialog, field))) << "Tab to control " << indexOf(field);
    }
    pressKeys({VK_MENU, 'C'});
    pressKey(VK_PRIOR);
    pressKeys({VK_MENU, 'H'});
    EXPECT_TRUE(::ticked(dialogItem(dialog, DialogControl::brightnessStepsBox)));
    pressKey(VK_RETURN);
    ASSERT_EQ(waitForSettingsDialog(window, false), nullptr) << "Enter is OK";
    const std::string stored = readSettingsFile(app);
    EXPECT_NE(stored.find("[Display correction]"), std::string::npos) << stored;
    EXPECT_NE(stored.find("=-10"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Brightness steps=Yes"), std::string::npos) << stored;

    // From anywhere, one page step of the brightness slider: Alt+Page Up brighter, Alt+Page Down darker.
    SetForegroundWindow(window);
    pumpFor(200);
    pressKeys({VK_MENU, VK_PRIOR});
    EXPECT_EQ(sliderPosition(control(brightnessSlider)), 105);
    EXPECT_EQ(windowText(control(brightnessGroup)), L"亮度整体调节 [亮度:5]");
    pressKeys({VK_MENU, VK_NEXT});
    pressKeys({VK_MENU, VK_NEXT});
    EXPECT_EQ(sliderPosition(control(brightnessSlider)), 95);
    EXPECT_EQ(windowText(control(brightnessGroup)), L"亮度整体调节 [亮度:-5]");
    closeApp();
}

}  // namespace
