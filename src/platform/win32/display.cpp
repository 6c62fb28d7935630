// The displays of the desktop and their gamma ramps. Each display is reached
// through a device context of its own: GetDC(NULL) reaches one display at
// best, and on some extended desktops none.
#include "platform/display.h"

#include <windows.h>

#include "platform/win32/text.h"

namespace {

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM found) {
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    DisplayDevice device;
    device.name = narrow(info.szDevice);
    device.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    // The process is per-monitor aware: physical pixels, as the overlays use.
    device.area = {info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom};
    // \\.\DISPLAYn numbers change between boots and plug events; the monitor's
    // device interface name does not. The same answer names the monitor.
    DISPLAY_DEVICEW monitorDevice{};
    monitorDevice.cb = sizeof monitorDevice;
    if (EnumDisplayDevicesW(info.szDevice, 0, &monitorDevice, EDD_GET_DEVICE_INTERFACE_NAME)) {
        device.key = narrow(monitorDevice.DeviceID);
        device.monitorName = narrow(monitorDevice.DeviceString);
    }
    reinterpret_cast<std::vector<DisplayDevice>*>(found)->push_back(device);
    return TRUE;
}

}  // namespace

std::vector<DisplayDevice> listDisplays() {
    std::vector<DisplayDevice> devices;
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&devices));
    return devices;
}

DisplayContext openDisplay(const std::string& name) {
    if (name.empty()) return GetDC(nullptr);
    return CreateDCW(L"DISPLAY", widen(name).c_str(), nullptr, nullptr);
}

void closeDisplay(const std::string& name, DisplayContext context) {
    // A context from CreateDCW is deleted; the desktop's own is released.
    if (name.empty()) {
        ReleaseDC(nullptr, static_cast<HDC>(context));
    } else {
        DeleteDC(static_cast<HDC>(context));
    }
}

bool getDeviceGammaRamp(DisplayContext context, std::uint16_t* entries) {
    return GetDeviceGammaRamp(static_cast<HDC>(context), entries) != FALSE;
}

bool setDeviceGammaRamp(DisplayContext context, const std::uint16_t* entries) {
    // The API takes a non-const pointer but only reads the ramp.
    return SetDeviceGammaRamp(static_cast<HDC>(context), const_cast<std::uint16_t*>(entries)) != FALSE;
}
