/*
 * Reads and writes the whole screen's gamma ramp through the screen DC, and builds and compares
 * the ramps tests expect. A ramp holds 768 entries, 256 each for red, green and blue in that
 * order, and rampDistance takes the largest single-entry difference.
 */
#include "display_ramp.h"

#include <windows.h>

#include "app_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

Ramp readDisplayRamp() {
    Ramp ramp{};
    HDC screen = GetDC(nullptr);
    EXPECT_TRUE(GetDeviceGammaRamp(screen, ramp.data()));
    ReleaseDC(nullptr, screen);
    return ramp;
}

bool writeDisplayRamp(const Ramp& ramp) {
    Ramp copy = ramp;
    HDC screen = GetDC(nullptr);
    bool written = SetDeviceGammaRamp(screen, copy.data()) != FALSE;
    ReleaseDC(nullptr, screen);
    return written;
}

Ramp gammaCurve(double gamma) {
    Ramp ramp{};
    for (int i = 0; i < 768; ++i)
        ramp[i] = static_cast<std::uint16_t>(65535.0 * std::pow((i % 256) / 255.0, gamma) + 0.5);
    return ramp;
}

int rampDistance(const Ramp& a, const Ramp& b) {
    int largest = 0;
    for (int i = 0; i < 768; ++i) largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

// Darkening floors through integer division: 65535 at -15 gives 65535*85/100 = 55704. Lifting
// rounds the shrunk gap to 65535 up: 0 at +25 gives 65535 - (4915125+99)/100 = 16383.
int expectedEntry(int captured, int offset) {
    if (offset == 0) return captured;
    if (offset < 0) return captured * (100 + offset) / 100;
    return 65535 - ((65535 - captured) * (100 - offset) + 99) / 100;
}

Ramp expectedRamp(const Ramp& captured, int red, int green, int blue) {
    Ramp ramp{};
    const int offsets[3] = {red, green, blue};
    // i/256 picks the channel's offset: red for entries 0-255, green for 256-511, blue for
    // 512-767.
    for (int i = 0; i < 768; ++i) ramp[i] = static_cast<std::uint16_t>(expectedEntry(captured[i], offsets[i / 256]));
    return ramp;
}

bool waitForRamp(const Ramp& wanted, unsigned long milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (rampDistance(readDisplayRamp(), wanted) > displayTolerance && GetTickCount64() < end) pumpFor(50);
    // Checked once more after the deadline, so a ramp that arrives during the last pump still
    // counts.
    return rampDistance(readDisplayRamp(), wanted) <= displayTolerance;
}
