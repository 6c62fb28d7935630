// What the program says on the screen, on two monitors: the level panel a key
// shows on the monitor under the pointer, and the monitors' numbers of
// --identify. Wine refuses to leave a window out of screen captures, so the
// screenshots show them; without a compositing manager it draws a layered
// window opaque.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "command_process.h"
#include "platform/dialog.h"
#include "platform/win32/identifiers.h"
#include "program_test.h"
#include "screenshots.h"
#include "user_input.h"
#include "tests/e2e/simulated_dxva2/simulated_monitors.h"
#include "window_reading.h"

namespace {

// Carries the filter into addOfClass through EnumWindows's LPARAM and collects the matches; found
// starts empty.
struct ClassSearch {
    const wchar_t* className;
    DWORD processId;
    std::vector<HWND> found;
};

// Runs once per top-level window and keeps the visible ones of processId with that class; it
// always returns TRUE, so the enumeration never stops early.
BOOL CALLBACK addOfClass(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<ClassSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window) && className(window) == search->className)
        search->found.push_back(window);
    return TRUE;
}

// The process's shown top-level windows of the class.
std::vector<HWND> shownWindows(const wchar_t* windowClass, DWORD processId) {
    // search lives on this frame for the whole EnumWindows call, so the pointer passed as LPARAM
    // stays valid while addOfClass uses it.
    ClassSearch search{windowClass, processId, {}};
    EnumWindows(addOfClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Pumps until the condition holds or the time is up; whether it held.
template <typename Condition>
bool waitFor(Condition holds, DWORD milliseconds) {
    // The sum may wrap; casting the difference to LONG keeps the test right across a wrap of
    // GetTickCount, e.g. an end of 100 after wrapping and a tick count of 4294967290 still leave
    // 106 ms to wait.
    const DWORD end = GetTickCount() + milliseconds;
    while (!holds()) {
        if (static_cast<LONG>(end - GetTickCount()) <= 0) return false;
        // Pumping in 20 ms steps lets this thread's own windows handle their messages while the
        // condition is polled.
        pumpFor(20);
    }
    return true;
}

// Edges are inclusive: a rectangle equal to outer counts as contained.
bool contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Layered, click-through, topmost, never activated, out of the taskbar and Alt+Tab.
void expectSaysWithoutTakingAnything(HWND window) {
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    const LONG_PTR wanted = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    // All five extended styles must be set; the mask ignores every other bit.
    EXPECT_EQ(exStyle & wanted, wanted);
    // WS_POPUP must be set and neither of WS_CAPTION's bits may be.
    EXPECT_EQ(GetWindowLongPtrW(window, GWL_STYLE) & (WS_POPUP | WS_CAPTION), WS_POPUP);
    EXPECT_NE(GetForegroundWindow(), window);
}

class OnScreen : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // Every test needs exactly two monitors; the infos are read once and kept in shown for
        // second and the identify test.
        shown = monitorInfos();
        ASSERT_EQ(shown.size(), 2u) << "the X server's second output";
    }
    // Runs after every test, including those that never wrote the file; only then does the next
    // test start without simulated answers.
    void TearDown() override { DeleteFileW(simulatedMonitorsFile); }
    // The prefix's simulated monitors answer no call: no backlight to set.
    static void monitorsWithoutBacklight() {
        // The folder is created before the profile writes, which go into a file inside it; each
        // monitor's section gets Answers=0.
        CreateDirectoryW(simulatedMonitorsFolder, nullptr);
        for (const wchar_t* section : {L"Monitor 1", L"Monitor 2"})
            WritePrivateProfileStringW(section, L"Answers", L"0", simulatedMonitorsFile);
    }
    void pointerOverTheSecond() const {
        const RECT& monitor = second().rcMonitor;
        // Integer midpoint of the second monitor's rectangle, e.g. left 1920 and right 3840 give x
        // 2880.
        SetCursorPos((monitor.left + monitor.right) / 2, (monitor.top + monitor.bottom) / 2);
    }
    // Waits for the panel to show this text; whether it did.
    bool panelSays(const std::wstring& text) const {
        // Holds only when exactly one panel is shown with that text; two panels, or the wrong
        // text, keep it waiting for up to 5 s.
        return waitFor([&] {
            const std::vector<HWND> shownPanels = panels();
            return shownPanels.size() == 1 && windowText(shownPanels.front()) == text;
        }, 5000);
    }
    HWND openSettings() {
        // Posted rather than sent, so this thread goes on to wait for the dialog instead of
        // blocking until the program has handled the command.
        PostMessageW(window, WM_SYSCOMMAND, firstSystemMenuId, 0);
        HWND dialog = waitForSettingsDialog(window, true);
        // The dialog is brought to the front and given 200 ms so that the keys pressed next reach
        // it; null is returned when it never showed.
        if (dialog) {
            SetForegroundWindow(dialog);
            pumpFor(200);
        }
        return dialog;
    }
    // The other monitor than the primary: the second display.
    const MONITORINFO& second() const {
        // The first monitor without MONITORINFOF_PRIMARY, relying on SetUp's check for two
        // monitors.
        return *std::find_if(shown.begin(), shown.end(), [](const MONITORINFO& m) { return !(m.dwFlags & MONITORINFOF_PRIMARY); });
    }
    std::vector<HWND> panels() const { return shownWindows(levelPanelClassName, app.processId()); }

    // Filled once by SetUp.
    std::vector<MONITORINFO> shown;
};

TEST_F(OnScreen, AltF10FromAnotherWindowShowsNightOnTheMonitorUnderThePointerAboveTheDimmingAndItGoes) {
    // Extra dimming at level 40 makes the program show overlay windows, against which the panel's
    // z-order is checked later.
    writeSettingsFile(app, "[Extra dimming]\r\nLevel=40\r\n");
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    // Another window takes the focus, so the key is pressed while the program is not in front.
    OtherWindow other;
    other.takeFocus();
    const RECT& work = second().rcWork;
    pointerOverTheSecond();
    EXPECT_TRUE(panels().empty()) << "nothing shows before a change";

    // Time of the press, for the lower bound on how long the panel stays.
    const DWORD pressed = GetTickCount();
    pressKeys({VK_MENU, VK_F10});
    ASSERT_TRUE(waitFor([&] { return panels().size() == 1; }, 5000)) << "the panel";
    HWND panel = panels().front();
    EXPECT_EQ(windowText(panel), L"夜间模式");
    RECT rect;
    GetWindowRect(panel, &rect);
    EXPECT_TRUE(contains(work, rect)) << "inside the second monitor's work area";
    // The centres may differ by 1 px because integer halving rounds odd sums down.
    EXPECT_LE(std::abs((rect.left + rect.right) / 2 - (work.left + work.right) / 2), 1) << "centred";
    // The panel's top must lie below the work area's midpoint.
    EXPECT_GT(rect.top, (work.top + work.bottom) / 2) << "in its lower half";
    expectSaysWithoutTakingAnything(panel);
    EXPECT_EQ(GetForegroundWindow(), other.handle()) << "the window in front stays in front";
    const std::vector<HWND> overlays = shownWindows(overlayWindowClassName, app.processId());
    EXPECT_EQ(overlays.size(), 2u) << "the extra dimming's";
    for (HWND overlay : overlays) EXPECT_TRUE(liesAbove(panel, overlay)) << "laid above the extra dimming";
    takeScreenshot("level_panel");

    ASSERT_TRUE(waitFor([&] { return panels().empty(); }, 10000)) << "the panel goes by itself";
    // 1400 ms rather than 1500 leaves a 100 ms margin for the coarse tick count.
    EXPECT_GE(GetTickCount() - pressed, 1400u) << "after its 1.5 s";
    closeApp();
}

TEST_F(OnScreen, IdentifyShowsOneWindowPerMonitorWithItsNumberForAFewSeconds) {
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    // --identify runs as a second process and must exit with 0; its output is printed on failure.
    const CommandRun run = runCommand(app.exePath(), L"--identify");
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    const auto numbers = [&] { return shownWindows(identityWindowClassName, app.processId()); };
    ASSERT_TRUE(waitFor([&] { return numbers().size() == 2; }, 5000)) << "one window per monitor";

    std::set<std::wstring> texts;
    // One flag per monitor in shown; a number window sets the flag of each monitor whose rectangle
    // contains it.
    std::vector<bool> monitorHasOne(shown.size(), false);
    for (HWND number : numbers()) {
        texts.insert(windowText(number));
        RECT rect;
        GetWindowRect(number, &rect);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (contains(shown[i].rcMonitor, rect)) monitorHasOne[i] = true;
        }
        expectSaysWithoutTakingAnything(number);
    }
    // A set, so the order in which the windows were enumerated doesn't matter.
    EXPECT_EQ(texts, (std::set<std::wstring>{L"1 \\\\.\\DISPLAY1", L"2 \\\\.\\DISPLAY2"}));
    EXPECT_EQ(monitorHasOne, (std::vector<bool>{true, true})) << "each on a monitor of its own";
    takeScreenshot("identify");

    EXPECT_TRUE(waitFor([&] { return numbers().empty(); }, 15000)) << "they go by themselves";
    closeApp();
}

TEST_F(OnScreen, TheButtonIdentifyInTheSettingsShowsTheNumbersToo) {
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    HWND dialog = openSettings();
    ASSERT_NE(dialog, nullptr);
    // The key goes to the dialog that openSettings brought to the front.
    pressKeys({VK_MENU, 'I'});
    EXPECT_TRUE(waitFor([&] { return shownWindows(identityWindowClassName, app.processId()).size() == 2; }, 5000))
        << "Alt+I clicks 识别";
    // Waiting for the dialog to be shown must return the same handle, so pressing the button did
    // not close or replace it.
    EXPECT_EQ(waitForSettingsDialog(window, true), dialog) << "the dialog stays open";
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(waitForSettingsDialog(window, false), nullptr);
    closeApp();
}

TEST_F(OnScreen, WithThePointerOverTheSecondMonitorAStepChangesOnlyTheSecondDisplaysCorrection) {
    // Written before the program starts, so from its first look the program finds monitors that
    // answer nothing.
    monitorsWithoutBacklight();
    writeSettingsFile(app, "[Hotkeys]\r\nBrightness steps=Yes\r\nSteps act on the display under the pointer=Yes\r\n");
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    OtherWindow other;
    other.takeFocus();
    pointerOverTheSecond();
    pressKeys({VK_MENU, VK_NEXT});  // Alt+Page Down
    EXPECT_TRUE(panelSays(L"显示器 2 亮度修正 -5"));
    takeScreenshot("level_panel_with_bar");
    const std::string status = runCommand(app.exePath(), L"--status").output;
    // The spaces on both sides keep " number=2 " from matching a number such as 20, and pin the
    // correction to the second display.
    EXPECT_NE(status.find(" number=2 correction=-5 "), std::string::npos) << status;
    EXPECT_NE(status.find(" number=1 correction=0 "), std::string::npos) << status;
    // No "brightness=-" anywhere: no display's brightness went negative, so only the correction
    // moved.
    EXPECT_EQ(status.find("brightness=-"), std::string::npos) << "the brightness of every display stays: " << status;
    closeApp();
}

TEST_F(OnScreen, AKeySetInTheSettingsWorksAtOnceAndAfterARestart) {
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    HWND dialog = openSettings();
    ASSERT_NE(dialog, nullptr);
    // The user clicks the box and presses Ctrl+Alt+J there.
    HWND box = dialogItem(dialog, DialogControl::warmerKeyBox);
    clickWindow(box);
    ASSERT_TRUE(waitFor([&] { return hasFocus(box); }, 3000));
    pressKeys({VK_CONTROL, VK_MENU, 'J'});
    // MAKEWORD puts the virtual key in the low byte and the modifier flags in the high byte, which
    // is how the low word of HKM_GETHOTKEY's result is laid out.
    EXPECT_TRUE(waitFor([&] { return LOWORD(SendMessageW(box, HKM_GETHOTKEY, 0, 0)) == MAKEWORD('J', HOTKEYF_CONTROL | HOTKEYF_ALT); }, 3000))
        << "the box holds Ctrl+Alt+J";
    pressButton(dialogItem(dialog, DialogControl::okButton));
    ASSERT_EQ(waitForSettingsDialog(window, false), nullptr);
    EXPECT_NE(readSettingsFile(app).find("Warmer=Ctrl+Alt+J"), std::string::npos) << readSettingsFile(app);

    OtherWindow other;
    other.takeFocus();
    pressKeys({VK_CONTROL, VK_MENU, 'J'});
    EXPECT_TRUE(panelSays(L"色温 6000 K")) << "at once";
    closeApp();

    // The restarted program has only the settings file to go by, so the key still working shows
    // that it was stored.
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    other.takeFocus();
    pressKeys({VK_CONTROL, VK_MENU, 'J'});
    EXPECT_TRUE(panelSays(L"色温 6000 K")) << "after a restart";
    const std::string status = runCommand(app.exePath(), L"--status").output;
    EXPECT_NE(status.find("colour-temperature kelvin=6000"), std::string::npos) << status;
    closeApp();
}

}  // namespace
