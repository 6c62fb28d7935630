#include "platform/display.h"

#include <windows.h>

ScreenContext getScreenContext() {
    return GetDC(nullptr);
}

void releaseScreenContext(ScreenContext context) {
    ReleaseDC(nullptr, static_cast<HDC>(context));
}

bool getDeviceGammaRamp(ScreenContext context, std::uint16_t* entries) {
    return GetDeviceGammaRamp(static_cast<HDC>(context), entries) != FALSE;
}

bool setDeviceGammaRamp(ScreenContext context, const std::uint16_t* entries) {
    // The API takes a non-const pointer but only reads the ramp.
    return SetDeviceGammaRamp(static_cast<HDC>(context), const_cast<std::uint16_t*>(entries)) != FALSE;
}
