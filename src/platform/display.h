#pragma once
// The display side of the seam: the screen's device context and its gamma ramp.
// Implemented over GetDC/GetDeviceGammaRamp/SetDeviceGammaRamp/ReleaseDC in
// platform/win32, and by a recording fake in the native test build.
#include <cstdint>

using ScreenContext = void*;

ScreenContext getScreenContext();                                       // GetDC(nullptr)
void releaseScreenContext(ScreenContext context);                       // ReleaseDC(nullptr, dc)
bool getDeviceGammaRamp(ScreenContext context, std::uint16_t* entries);        // 768 entries
bool setDeviceGammaRamp(ScreenContext context, const std::uint16_t* entries);  // 768 entries
