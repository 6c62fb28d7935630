// Pauses with the real program on two monitors: a full-screen window of the
// driver's on the second monitor, the pause for a while from the command line
// and from the system menu, and the 暂停 group of the settings dialog.
//
// Wine 8 raises none of the window events the program follows (only a
// window's creation): the driver raises EVENT_SYSTEM_FOREGROUND for its own
// window with NotifyWinEvent, as Windows raises it when a window comes to the
// front, and as other suites send the power messages Wine never sends. The
// program's own window coming to the front needs no help: the program is told
// by its own activation. Every display's device context writes the one X ramp
// here, so which display got what is read from ramp_write_log.dll's log.
#include <gtest/gtest.h>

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

constexpr char notPaused[] = "pause active=no reason=none program=none displays=none until=none\r\n";

RECT secondMonitorArea() {
    RECT area{};
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM found) -> BOOL {
            MONITORINFO info{};
            info.cbSize = sizeof info;
            if (GetMonitorInfoW(monitor, &info) && !(info.dwFlags & MONITORINFOF_PRIMARY))
                *reinterpret_cast<RECT*>(found) = info.rcMonitor;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&area));
    return area;
}

// Another program's window in front, as Windows would announce it.
void announceInFront(HWND window) {
    SetForegroundWindow(window);
    NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, window, OBJID_WINDOW, CHILDID_SELF);
}

// A borderless window of the driver's that covers a whole monitor, as a game
// in full screen does.
class FullScreenWindow {
public:
    explicit FullScreenWindow(const RECT& area) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"E2eFullScreenWindow";
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        RegisterClassW(&windowClass);
        window_ = CreateWindowW(L"E2eFullScreenWindow", L"a game", WS_POPUP | WS_VISIBLE, area.left, area.top,
                                area.right - area.left, area.bottom - area.top, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
    }
    ~FullScreenWindow() { DestroyWindow(window_); }
    FullScreenWindow(const FullScreenWindow&) = delete;
    FullScreenWindow& operator=(const FullScreenWindow&) = delete;
    HWND handle() const { return window_; }

private:
    HWND window_ = nullptr;
};

class Pause : public ProgramTest {
protected:
    CommandRun command(const std::wstring& arguments) { return runCommand(app.exePath(), arguments); }
    // The status's pause line; the command's round trip also lets every event before it be handled.
    std::string pauseLine() {
        const std::string status = command(L"--status").output;
        const std::size_t at = status.find("pause ");
        return at == std::string::npos ? status : status.substr(at);
    }
    void openSystemMenu() {
        SetForegroundWindow(window);
        pumpFor(200);
        pressKeys({VK_MENU, VK_SPACE});
        ASSERT_NE(waitForPopupMenu(), nullptr) << "the system menu";
    }
};

TEST_F(Pause, AFullScreenWindowOnTheSecondMonitorPausesItAndItsGoingGivesItNightAgainInOneWrite) {
    writeSettingsFile(app, "[Pause]\r\nFull screen=Yes\r\n");
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    RampWrites writes;
    ASSERT_TRUE(writes.hookInto(window)) << "ramp_write_log.dll in the program";
    // The second display's Night is told from the first's by its correction.
    ASSERT_EQ(command(L"--correction 2 -20").exitCode, 0u);
    const Ramp firstNight = expectedRamp(captured, -15, -15, -15), secondNight = expectedRamp(captured, -35, -35, -35);
    writes.forget();
    pressButton(control(nightButton));
    ULONG64 first = 0, second = 0;  // the two displays' contexts, told by what they got
    for (const RampWrites::Write& write : writes.taken()) {
        if (rampDistance(write.ramp, firstNight) <= displayTolerance) first = write.dc;
        if (rampDistance(write.ramp, secondNight) <= displayTolerance) second = write.dc;
    }
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    ASSERT_NE(first, second);

    writes.forget();
    FullScreenWindow game(secondMonitorArea());
    announceInFront(game.handle());
    const std::vector<RampWrites::Write> paused = writes.waitForWrites(second, 1);
    ASSERT_EQ(paused.size(), 1u) << "the second display paused";
    EXPECT_LE(rampDistance(paused[0].ramp, captured), displayTolerance) << "its own ramp";
    EXPECT_EQ(pauseLine(), "pause active=yes reason=full-screen program=e2e_driver.exe displays=2 until=none\r\n");
    EXPECT_EQ(writes.takenBy(second).size(), 1u) << "and nothing more";
    // Wine's one X ramp now shows the original, so the first display's keeper
    // may put Night back on it: its context gets nothing else.
    for (const RampWrites::Write& write : writes.takenBy(first))
        EXPECT_LE(rampDistance(write.ramp, firstNight), displayTolerance) << "the first display keeps Night";
    takeScreenshot("pause_full_screen_window");

    // It goes back: another window comes to the front.
    writes.forget();
    OtherWindow other;
    announceInFront(other.handle());
    const std::vector<RampWrites::Write> back = writes.waitForWrites(second, 1);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_LE(rampDistance(back[0].ramp, secondNight), displayTolerance) << "Night again";
    EXPECT_EQ(pauseLine(), notPaused);
    EXPECT_EQ(writes.takenBy(second).size(), 1u) << "in one write";

    // In front again, then the program's own window: told by its activation alone.
    writes.forget();
    announceInFront(game.handle());
    ASSERT_EQ(writes.waitForWrites(second, 1).size(), 1u);
    SetForegroundWindow(window);
    const std::vector<RampWrites::Write> own = writes.waitForWrites(second, 2);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_LE(rampDistance(own[1].ramp, secondNight), displayTolerance);
    EXPECT_EQ(pauseLine(), notPaused);
    closeApp();
}

TEST_F(Pause, ForAWhileFromTheCommandLineAndFromTheSystemMenu) {
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    pressButton(control(nightButton));
    const Ramp night = expectedRamp(captured, -15, -15, -15);
    ASSERT_TRUE(waitForRamp(night));

    CommandRun run = command(L"--pause 1");
    EXPECT_EQ(run.exitCode, 0u);
    const std::string prefix = "每个显示器暂停到 ";
    ASSERT_EQ(run.output.rfind(prefix, 0), 0u) << run.output;
    const std::string until = run.output.substr(prefix.size(), 5);  // HH:MM, a minute from now
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance) << "every display its own ramp";
    const std::string line = pauseLine();
    EXPECT_EQ(line.rfind("pause active=yes reason=timed program=none displays=1,2 until=", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - 7), until + "\r\n") << line;

    run = command(L"--pause 0");
    EXPECT_EQ(run.output, "暂停已结束\r\n");
    EXPECT_LE(rampDistance(readDisplayRamp(), night), displayTolerance);
    EXPECT_EQ(command(L"--pause 721").exitCode, 2u) << "bad input";

    // The system menu's item by its letter: an hour; while it runs the same letter ends it.
    openSystemMenu();
    ASSERT_FALSE(HasFatalFailure());
    pressKey('P');
    EXPECT_TRUE(waitForRamp(captured)) << "paused";
    EXPECT_NE(pauseLine().find("reason=timed"), std::string::npos);
    openSystemMenu();
    ASSERT_FALSE(HasFatalFailure());
    takeScreenshot("pause_system_menu_resume");  // 继续(P)
    pressKey('P');
    EXPECT_TRUE(waitForRamp(night)) << "Night again";
    EXPECT_EQ(pauseLine(), notPaused);
    closeApp();
}

TEST_F(Pause, TheDialogsGroupStoresFullScreenAndTheProgramsByKeyboard) {
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    PostMessageW(window, WM_SYSCOMMAND, firstSystemMenuId, 0);
    HWND dialog = waitForSettingsDialog(window, true);
    ASSERT_NE(dialog, nullptr);
    SetForegroundWindow(dialog);
    pumpFor(300);

    pressKeys({VK_MENU, 'P'});
    EXPECT_TRUE(::ticked(dialogItem(dialog, DialogControl::pauseFullScreenBox)));
    pressKeys({VK_MENU, 'W'});
    const HWND programs = dialogItem(dialog, DialogControl::pauseProgramsBox);
    EXPECT_TRUE(hasFocus(programs));
    SendMessageW(programs, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"vlc.exe;C:\\Games\\game.exe"));
    pressKey(VK_RETURN);
    // Until Return has been handled: the fault is said.
    const ULONGLONG saidBy = GetTickCount64() + 5000;
    while (windowText(dialogItem(dialog, DialogControl::faultText)).empty() && GetTickCount64() < saidBy) pumpFor(50);
    EXPECT_EQ(waitForSettingsDialog(window, true, 0), dialog) << "a path keeps it open";
    EXPECT_EQ(windowText(dialogItem(dialog, DialogControl::faultText)),
              L"这些程序在前台时暂停：“C:\\Games\\game.exe”是路径，只写文件名，如 vlc.exe");
    takeScreenshot("settings_dialog_pause");

    SendMessageW(programs, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L" vlc.exe ; mpv.exe"));
    pressKey(VK_RETURN);
    ASSERT_EQ(waitForSettingsDialog(window, false), nullptr) << "Enter is OK";
    const std::string stored = readSettingsFile(app);
    EXPECT_NE(stored.find("[Pause]\r\nFull screen=Yes\r\nPrograms=vlc.exe; mpv.exe\r\n"), std::string::npos) << stored;
    closeApp();
}

}  // namespace
