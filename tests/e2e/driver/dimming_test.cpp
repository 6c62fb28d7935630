// Extra dimming over two monitors, as Wine reports them from a second output of
// the dummy driver: one overlay window per monitor, what a user can still do
// under it, and what takes it away. Without a compositing manager Wine draws a
// layered window opaque, so the overlays' attributes and rectangles are checked,
// not the pixels under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "command_process.h"
#include "platform/win32/identifiers.h"
#include "program_test.h"
#include "screenshots.h"
#include "user_input.h"
#include "window_reading.h"

namespace {

using enum Control;

struct OverlaySearch {
    DWORD processId;  // 0: any process
    std::vector<HWND> found;
};

BOOL CALLBACK addOverlay(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<OverlaySearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (className(window) == overlayWindowClassName && (search->processId == 0 || owner == search->processId))
        search->found.push_back(window);
    return TRUE;
}

// Shown overlay windows of the process, or of every process.
std::vector<HWND> overlayWindows(DWORD processId) {
    OverlaySearch search{processId, {}};
    EnumWindows(addOverlay, reinterpret_cast<LPARAM>(&search));
    std::erase_if(search.found, [](HWND window) { return !IsWindowVisible(window); });
    return search.found;
}

std::vector<RECT> monitorRects() {
    std::vector<RECT> rects;
    for (const MONITORINFO& info : monitorInfos()) rects.push_back(info.rcMonitor);
    return rects;
}

bool sameRect(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

std::string describe(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

class Dimming : public ProgramTest {
protected:
    void startDimmedAt40() {
        writeSettingsFile(app, "[Extra dimming]\r\nLevel=40\r\n");
        startApp();
    }

    std::vector<HWND> overlays() const { return overlayWindows(app.processId()); }

    // Each monitor has exactly one overlay of the program's, covering it, with
    // the styles that make it dim without getting in the way.
    void expectOneOverlayPerMonitor(BYTE alpha) {
        const std::vector<RECT> monitors = monitorRects();
        const std::vector<HWND> shown = overlays();
        ASSERT_EQ(shown.size(), monitors.size());
        for (const RECT& monitor : monitors) {
            SCOPED_TRACE(describe(monitor));
            const auto covering = std::count_if(shown.begin(), shown.end(), [&](HWND overlay) {
                RECT rect;
                GetWindowRect(overlay, &rect);
                return sameRect(rect, monitor);
            });
            EXPECT_EQ(covering, 1);
        }
        for (HWND overlay : shown) {
            const LONG_PTR exStyle = GetWindowLongPtrW(overlay, GWL_EXSTYLE);
            const LONG_PTR flags[] = {WS_EX_LAYERED, WS_EX_TRANSPARENT, WS_EX_TOPMOST, WS_EX_TOOLWINDOW,
                                      WS_EX_NOACTIVATE};
            for (LONG_PTR flag : flags)
                EXPECT_EQ(exStyle & flag, flag) << "extended style " << std::hex << flag;
            EXPECT_EQ(GetWindowLongPtrW(overlay, GWL_STYLE) & (WS_POPUP | WS_CAPTION), WS_POPUP);
            BYTE shownAlpha = 0;
            DWORD layering = 0;
            ASSERT_TRUE(GetLayeredWindowAttributes(overlay, nullptr, &shownAlpha, &layering));
            EXPECT_EQ(layering & LWA_ALPHA, static_cast<DWORD>(LWA_ALPHA));
            EXPECT_NEAR(shownAlpha, alpha, 1);
            EXPECT_TRUE(liesAbove(overlay, window)) << "over the program's own window too";
        }
    }
};

TEST_F(Dimming, AStoredLevelCoversEachMonitorAndTheWindowStaysUsableUnderIt) {
    ASSERT_EQ(monitorRects().size(), 2u) << "the harness gives Wine two monitors";
    startDimmedAt40();
    ASSERT_FALSE(HasFatalFailure());
    expectOneOverlayPerMonitor(102);
    takeScreenshot("dimming_overlays");

    // A real click on a button under the overlay reaches the button.
    RECT button;
    GetWindowRect(control(nightButton), &button);
    const POINT middle{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    EXPECT_EQ(WindowFromPoint(middle), control(nightButton)) << "the overlay lets the pointer through";
    clickWindow(control(nightButton));
    EXPECT_EQ(sliderPosition(control(brightnessSlider)), 70) << "the click took effect";
    EXPECT_LE(rampDistance(readDisplayRamp(), expectedRamp(captured, -15, -15, -15)), displayTolerance)
        << "the ramp adjusts under the overlay";

    // Hidden in the tray, the screen stays dimmed.
    clickMinimiseButton(window);
    ASSERT_FALSE(IsWindowVisible(window));
    expectOneOverlayPerMonitor(102);
    clickTrayIcon(TrayClick::double_);
    pumpFor(300);
    SetForegroundWindow(window);
    pumpFor(300);

    // Alt+F9 gives a normal screen: no ramp adjustment and no overlay.
    pressKeys({VK_MENU, VK_F9});
    pumpFor(300);
    EXPECT_TRUE(overlays().empty());
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance);
    EXPECT_NE(readSettingsFile(app).find("Level=0"), std::string::npos) << readSettingsFile(app);
    closeApp();
}

TEST_F(Dimming, TheCommandLineSetsTheLevelAndNormalTakesItAway) {
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(overlays().empty());

    CommandRun run = runCommand(app.exePath(), L"--dim 40");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, "额外调暗已设为 40%\r\n");
    pumpFor(300);
    expectOneOverlayPerMonitor(102);
    run = runCommand(app.exePath(), L"--status");
    EXPECT_NE(run.output.find("extra-dimming level=40\r\n"), std::string::npos) << run.output;
    run = runCommand(app.exePath(), L"--dim 91");
    EXPECT_EQ(run.exitCode, 2u) << "out of range: nothing changes";
    expectOneOverlayPerMonitor(102);

    run = runCommand(app.exePath(), L"--normal");
    EXPECT_EQ(run.exitCode, 0u);
    pumpFor(300);
    EXPECT_TRUE(overlays().empty());
    closeApp();
}

// For as long as it lives, the program's windows are left to a window manager,
// as Wine does by default; the harness's prefix has Wine draw their frames
// instead. With no window manager there, Wine waits for one about two seconds
// for each such window that is hidden.
class ManagedWindows {
public:
    explicit ManagedWindows(const std::wstring& exePath)
        : key_(L"Software\\Wine\\AppDefaults\\" + exePath.substr(exePath.find_last_of(L'\\') + 1)) {
        HKEY driver = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, (key_ + L"\\X11 Driver").c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &driver, nullptr) == ERROR_SUCCESS) {
            set_ = RegSetValueExW(driver, L"Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"Y"),
                                  2 * sizeof(wchar_t)) == ERROR_SUCCESS;
            RegCloseKey(driver);
        }
    }
    ~ManagedWindows() { RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str()); }
    ManagedWindows(const ManagedWindows&) = delete;
    ManagedWindows& operator=(const ManagedWindows&) = delete;
    bool set() const { return set_; }

private:
    std::wstring key_;
    bool set_ = false;
};

// Each overlay taken down then waits: the program answers once the ramps are
// back and takes its windows down after, so the answer comes at once and says
// what was done.
TEST_F(Dimming, ClosingCommandsAnswerAtOnceWithTheOverlaysUp) {
    const ManagedWindows managed(app.exePath());
    ASSERT_TRUE(managed.set());
    const struct {
        const wchar_t* command;
        const char* storedAfter;
    } closings[] = {{L"--exit", "Level=40"}, {L"--restore", "Level=0"}};
    for (const auto& closing : closings) {
        SCOPED_TRACE(narrowPath(closing.command));
        startApp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(runCommand(app.exePath(), L"--dim 40").exitCode, 0u);
        ASSERT_EQ(runCommand(app.exePath(), L"--night").exitCode, 0u);
        pumpFor(300);
        ASSERT_EQ(overlays().size(), 2u);

        const DWORD started = GetTickCount();
        const CommandRun run = runCommand(app.exePath(), closing.command);
        std::printf("%ls answered in %lu ms (command process start included)\n", closing.command,
                    GetTickCount() - started);
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_EQ(run.output, "程序已关闭，屏幕已恢复原来的伽马曲线\r\n");
        EXPECT_EQ(app.waitForExit(), 0u);
        EXPECT_TRUE(overlayWindows(0).empty());
        EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance);
        EXPECT_NE(readSettingsFile(app).find(closing.storedAfter), std::string::npos) << readSettingsFile(app);
    }
}

TEST_F(Dimming, AKillLeavesNoOverlayAndTheLevelIsBackAtTheNextStart) {
    startDimmedAt40();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(overlays().size(), 2u);

    app.kill();
    pumpFor(500);
    EXPECT_TRUE(overlayWindows(0).empty()) << "the overlays die with the process";

    startApp();
    expectOneOverlayPerMonitor(102);
    closeApp();
    EXPECT_TRUE(overlayWindows(0).empty()) << "a close takes them along";
}

// Last: it takes the second monitor away and gives it back.
TEST_F(Dimming, ADetachedMonitorLosesItsOverlay) {
    startDimmedAt40();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(overlays().size(), 2u);

    DISPLAY_DEVICEW second{};
    second.cb = sizeof second;
    ASSERT_TRUE(EnumDisplayDevicesW(nullptr, 1, &second, 0));
    DEVMODEW detached{};
    detached.dmSize = sizeof detached;
    detached.dmFields = DM_POSITION | DM_PELSWIDTH | DM_PELSHEIGHT;
    ASSERT_EQ(ChangeDisplaySettingsExW(second.DeviceName, &detached, nullptr, CDS_UPDATEREGISTRY | CDS_NORESET,
                                       nullptr),
              DISP_CHANGE_SUCCESSFUL);
    ASSERT_EQ(ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, 0, nullptr), DISP_CHANGE_SUCCESSFUL);
    pumpFor(1500);

    EXPECT_EQ(monitorRects().size(), 1u);
    expectOneOverlayPerMonitor(102);

    DEVMODEW attached{};
    attached.dmSize = sizeof attached;
    attached.dmFields = DM_POSITION | DM_PELSWIDTH | DM_PELSHEIGHT;
    attached.dmPosition = {1024, 0};
    attached.dmPelsWidth = 1280;
    attached.dmPelsHeight = 720;
    EXPECT_EQ(ChangeDisplaySettingsExW(second.DeviceName, &attached, nullptr, CDS_UPDATEREGISTRY | CDS_NORESET,
                                       nullptr),
              DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, 0, nullptr), DISP_CHANGE_SUCCESSFUL);
    pumpFor(1500);
    EXPECT_EQ(monitorRects().size(), 2u);
    expectOneOverlayPerMonitor(102);
    closeApp();
}

}  // namespace
