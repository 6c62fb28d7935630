// Two monitors, as Wine reports them from a second output of the dummy
// driver. Every display's device context writes the same X ramp here, so what
// each display gets of its own is shown by the unit tests; this shows the
// program finds both, adjusts and restores through them cleanly.
#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
