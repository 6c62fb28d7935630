#pragma once
// The display side of the seam: which displays there are, and each one's gamma
// ramp. Implemented over EnumDisplayMonitors/CreateDCW/GetDeviceGammaRamp/
// SetDeviceGammaRamp in platform/win32, and by a recording fake in the native
// test build. Texts are UTF-8.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen_rect.h"

struct DisplayDevice {
    std::string key;   // stable across boots and plug events (the device interface name)
    std::string name;  // the device name of this session, as \\.\DISPLAY1
    bool primary = false;
    std::string monitorName{};  // the monitor as Windows names it ("Generic PnP Monitor", a model); may be empty
    ScreenRect area{};          // where its monitor lies on the virtual screen, in physical pixels
};

// The key a display is recorded and found by: its interface name, else its
// device name.
inline std::string displayKeyOf(const DisplayDevice& device) {
    return device.key.empty() ? device.name : device.key;
}

// The displays of the desktop as enumerated now; empty when that gives nothing.
std::vector<DisplayDevice> listDisplays();

using DisplayContext = void*;

// A context for one display by its device name, to be given back with
// closeDisplay; nullptr when there is none. An empty name stands for the whole
// screen (the desktop's own context), for when no display can be enumerated.
DisplayContext openDisplay(const std::string& name);
void closeDisplay(const std::string& name, DisplayContext context);
bool getDeviceGammaRamp(DisplayContext context, std::uint16_t* entries);        // 768 entries
bool setDeviceGammaRamp(DisplayContext context, const std::uint16_t* entries);  // 768 entries
