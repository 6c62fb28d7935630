#include "engine/ramp.h"

#include <algorithm>

#include "engine/screen_context.h"

GammaRamp capturedRamp;
GammaRamp workingRamp;
bool displayRampCaptured = false;

void initRampTables() {
    capturedRamp.clear();
    workingRamp.clear();
    displayRampCaptured = false;
}

void allocateRampTables() {
    // Each new table exists before the old one is let go, capturedRamp first.
    GammaRamp freshCaptured(rampEntryCount, 0);
    capturedRamp.swap(freshCaptured);
    GammaRamp freshWorking(rampEntryCount, 0);
    workingRamp.swap(freshWorking);
    displayRampCaptured = false;
}

void captureDisplayRamp() {
    ScopedScreenContext screen;
    bool read = screen && getDeviceGammaRamp(screen.get(), capturedRamp.data());
    // An all-zero ramp is no ramp to build on or to restore: treat it as a failed read.
    bool usable = std::any_of(capturedRamp.begin(), capturedRamp.end(),
                              [](std::uint16_t entry) { return entry != 0; });
    displayRampCaptured = read && usable;
    if (!displayRampCaptured) std::fill(capturedRamp.begin(), capturedRamp.end(), 0);
}

void writeRampToDisplay(const GammaRamp& ramp) {
    if (!displayRampCaptured || ramp.size() != rampEntryCount) return;
    ScopedScreenContext screen;
    if (screen) setDeviceGammaRamp(screen.get(), ramp.data());
}

void restoreCapturedRamp() {
    writeRampToDisplay(capturedRamp);
}

void releaseRampTables() {
    GammaRamp().swap(workingRamp);
    GammaRamp().swap(capturedRamp);
}
