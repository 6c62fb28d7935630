// Two monitors, as Wine reports them from a second output of the dummy
// driver. Every display's device context writes the same X ramp here, so what
// each display gets of its own is shown by the unit tests; this shows the
// program finds both, adjusts and restores through them cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_process.h"
#include "program_test.h"
#include "user_input.h"
#include "window_reading.h"

namespace {

using enum Control;

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM found) {
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    reinterpret_cast<std::vector<std::wstring>*>(found)->push_back(info.szDevice);
    return TRUE;
}

std::vector<std::wstring> monitorDevices() {
    std::vector<std::wstring> devices;
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&devices));
    return devices;
}

Ramp rampOfMonitor(const std::wstring& device) {
    Ramp ramp{};
    HDC dc = CreateDCW(L"DISPLAY", device.c_str(), nullptr, nullptr);
    EXPECT_NE(dc, nullptr);
    EXPECT_TRUE(GetDeviceGammaRamp(dc, ramp.data()));
    DeleteDC(dc);
    return ramp;
}

class TwoMonitors : public ProgramTest {};

TEST_F(TwoMonitors, AreFoundAdjustedAndRestoredCleanly) {
    const std::vector<std::wstring> devices = monitorDevices();
    ASSERT_EQ(devices.size(), 2u) << "the harness gives Wine two monitors";

    startApp();
    pressButton(control(nightButton));
    const Ramp night = expectedRamp(captured, -15, -15, -15);
    for (const std::wstring& device : devices)
        EXPECT_LE(rampDistance(rampOfMonitor(device), night), displayTolerance) << narrowPath(device);

    PostMessageW(window, WM_DISPLAYCHANGE, 32, MAKELPARAM(2304, 768));  // enumerated again
    pumpFor(1000);
    EXPECT_LE(rampDistance(readDisplayRamp(), night), displayTolerance);

    closeApp();
    for (const std::wstring& device : devices)
        EXPECT_LE(rampDistance(rampOfMonitor(device), captured), displayTolerance) << narrowPath(device);
}

// Takes the second monitor away, or gives it back right of the first, as a
// user's detach and attach in the display settings does: the program hears of
// it through WM_DISPLAYCHANGE.
void setSecondMonitorAttached(bool attached) {
    DISPLAY_DEVICEW second{};
    second.cb = sizeof second;
    ASSERT_TRUE(EnumDisplayDevicesW(nullptr, 1, &second, 0));
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_POSITION | DM_PELSWIDTH | DM_PELSHEIGHT;
    if (attached) {
        mode.dmPosition = {1024, 0};
        mode.dmPelsWidth = 1280;
        mode.dmPelsHeight = 720;
    }
    ASSERT_EQ(ChangeDisplaySettingsExW(second.DeviceName, &mode, nullptr, CDS_UPDATEREGISTRY | CDS_NORESET, nullptr),
              DISP_CHANGE_SUCCESSFUL);
    ASSERT_EQ(ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, 0, nullptr), DISP_CHANGE_SUCCESSFUL);
    pumpFor(1500);
}

// A whole session of adjustments: each one reaches the screen, whatever the
// machine's load did to the start.
TEST_F(TwoMonitors, EveryAdjustmentOfASessionReachesTheScreen) {
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    const auto status = [&] { return runCommand(app.exePath(), L"--status").output; };

    pressButton(control(nightButton));
    EXPECT_LE(rampDistance(readDisplayRamp(), expectedRamp(captured, -15, -15, -15)), displayTolerance) << status();

    clickWindow(control(brightnessSlider));  // the focus, and a page toward the click
    for (int move = 0; move < 5; ++move) {
        pressKey(VK_LEFT);
        const int half = (sliderPosition(control(brightnessSlider)) - 100) / 2;
        ASSERT_LE(rampDistance(readDisplayRamp(), expectedRamp(captured, half, half, half)), displayTolerance)
            << "move " << move << "\n" << status();
    }

    setSecondMonitorAttached(false);
    setSecondMonitorAttached(true);
    const int half = (sliderPosition(control(brightnessSlider)) - 100) / 2;
    EXPECT_LE(rampDistance(readDisplayRamp(), expectedRamp(captured, half, half, half)), displayTolerance) << status();
    const std::string shown = status();
    std::size_t read = 0;
    for (std::size_t at = shown.find(" ramp=read "); at != std::string::npos; at = shown.find(" ramp=read ", at + 1))
        ++read;
    EXPECT_EQ(read, 2u) << "both monitors' own ramps were read\n" << shown;
    closeApp();
}

}  // namespace
