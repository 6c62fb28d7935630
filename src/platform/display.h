#pragma once
// The display side of the seam: which displays there are, and each one's gamma
// ramp. Implemented over EnumDisplayMonitors/CreateDCW/GetDeviceGammaRamp/
// SetDeviceGammaRamp in platform/win32, and by a recording fake in the native
// test build. Texts are UTF-8.
#include <cstdint>
#include <string>
#include <vector>

struct DisplayDevice {
    std::string key;   // stable across boots and plug events (the device interface name)
    std::string name;  // the device name of this session, as \\.\DISPLAY1
    bool primary = false;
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
