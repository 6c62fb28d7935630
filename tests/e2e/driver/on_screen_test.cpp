// What the program says on the screen, on two monitors: the level panel a key
// shows on the monitor under the pointer, and the monitors' numbers of
// --identify. Wine refuses to leave a window out of screen captures, so the
// screenshots show them; without a compositing manager it draws a layered
// window opaque.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "command_process.h"
#include "platform/win32/identifiers.h"
#include "program_test.h"
#include "screenshots.h"
#include "user_input.h"
#include "window_reading.h"

namespace {

struct ClassSearch {
    const wchar_t* className;
    DWORD processId;
    std::vector<HWND> found;
};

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
    ClassSearch search{windowClass, processId, {}};
    EnumWindows(addOfClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Pumps until the condition holds or the time is up; whether it held.
template <typename Condition>
bool waitFor(Condition holds, DWORD milliseconds) {
    const DWORD end = GetTickCount() + milliseconds;
    while (!holds()) {
        if (static_cast<LONG>(end - GetTickCount()) <= 0) return false;
        pumpFor(20);
    }
    return true;
}

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM found) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    reinterpret_cast<std::vector<MONITORINFO>*>(found)->push_back(info);
    return TRUE;
}

std::vector<MONITORINFO> monitors() {
    std::vector<MONITORINFO> found;
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&found));
    return found;
}

bool contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Layered, click-through, topmost, never activated, out of the taskbar and Alt+Tab.
void expectSaysWithoutTakingAnything(HWND window) {
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    const LONG_PTR wanted = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    EXPECT_EQ(exStyle & wanted, wanted);
    EXPECT_EQ(GetWindowLongPtrW(window, GWL_STYLE) & (WS_POPUP | WS_CAPTION), WS_POPUP);
    EXPECT_NE(GetForegroundWindow(), window);
}

class OnScreen : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        shown = monitors();
        ASSERT_EQ(shown.size(), 2u) << "the X server's second output";
    }
    // The other monitor than the primary: the second display.
    const MONITORINFO& second() const {
        return *std::find_if(shown.begin(), shown.end(), [](const MONITORINFO& m) { return !(m.dwFlags & MONITORINFOF_PRIMARY); });
    }
    std::vector<HWND> panels() const { return shownWindows(levelPanelClassName, app.processId()); }

    std::vector<MONITORINFO> shown;
};

TEST_F(OnScreen, AltF10FromAnotherWindowShowsNightOnTheMonitorUnderThePointerAndItGoes) {
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    OtherWindow other;
    other.takeFocus();
    const RECT& monitor = second().rcMonitor;
    const RECT& work = second().rcWork;
    SetCursorPos((monitor.left + monitor.right) / 2, (monitor.top + monitor.bottom) / 2);
    EXPECT_TRUE(panels().empty()) << "nothing shows before a change";

    const DWORD pressed = GetTickCount();
    pressKeys({VK_MENU, VK_F10});
    ASSERT_TRUE(waitFor([&] { return panels().size() == 1; }, 5000)) << "the panel";
    HWND panel = panels().front();
    EXPECT_EQ(windowText(panel), L"夜间模式");
    RECT rect;
    GetWindowRect(panel, &rect);
    EXPECT_TRUE(contains(work, rect)) << "inside the second monitor's work area";
    EXPECT_LE(std::abs((rect.left + rect.right) / 2 - (work.left + work.right) / 2), 1) << "centred";
    EXPECT_GT(rect.top, (work.top + work.bottom) / 2) << "in its lower half";
    expectSaysWithoutTakingAnything(panel);
    EXPECT_EQ(GetForegroundWindow(), other.handle()) << "the window in front stays in front";
    takeScreenshot("level_panel");

    ASSERT_TRUE(waitFor([&] { return panels().empty(); }, 10000)) << "the panel goes by itself";
    EXPECT_GE(GetTickCount() - pressed, 1400u) << "after its 1.5 s";
    closeApp();
}

TEST_F(OnScreen, IdentifyShowsOneWindowPerMonitorWithItsNumberForAFewSeconds) {
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    const CommandRun run = runCommand(app.exePath(), L"--identify");
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    const auto numbers = [&] { return shownWindows(identityWindowClassName, app.processId()); };
    ASSERT_TRUE(waitFor([&] { return numbers().size() == 2; }, 5000)) << "one window per monitor";

    std::set<std::wstring> texts;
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
    EXPECT_EQ(texts, (std::set<std::wstring>{L"1 \\\\.\\DISPLAY1", L"2 \\\\.\\DISPLAY2"}));
    EXPECT_EQ(monitorHasOne, (std::vector<bool>{true, true})) << "each on a monitor of its own";
    takeScreenshot("identify");

    EXPECT_TRUE(waitFor([&] { return numbers().empty(); }, 15000)) << "they go by themselves";
    closeApp();
}

}  // namespace
