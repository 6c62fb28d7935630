#include "engine/ramp.h"

#include <algorithm>

#include "engine/screen_context.h"

void initRampTables(DisplayRamps& ramps) {
    ramps.captured.clear();
    ramps.working.clear();
    ramps.usable = false;
}

void allocateRampTables(DisplayRamps& ramps) {
    // Each new table exists before the old one is let go, the captured one first.
    GammaRamp freshCaptured(rampEntryCount, 0);
    ramps.captured.swap(freshCaptured);
    GammaRamp freshWorking(rampEntryCount, 0);
    ramps.working.swap(freshWorking);
    ramps.usable = false;
}

void captureDisplayRamp(DisplayRamps& ramps) {
    ScopedScreenContext screen;
    bool read = screen && getDeviceGammaRamp(screen.get(), ramps.captured.data());
    // An all-zero ramp is no ramp to build on or to restore: treat it as a failed read.
    bool nonZero = std::any_of(ramps.captured.begin(), ramps.captured.end(),
                               [](std::uint16_t entry) { return entry != 0; });
    ramps.usable = read && nonZero;
    if (!ramps.usable) std::fill(ramps.captured.begin(), ramps.captured.end(), 0);
}

void writeRampToDisplay(const DisplayRamps& ramps, const GammaRamp& ramp) {
    if (!ramps.usable || ramp.size() != rampEntryCount) return;
    ScopedScreenContext screen;
    if (screen) setDeviceGammaRamp(screen.get(), ramp.data());
}

void restoreCapturedRamp(const DisplayRamps& ramps) {
    writeRampToDisplay(ramps, ramps.captured);
}

void releaseRampTables(DisplayRamps& ramps) {
    GammaRamp().swap(ramps.working);
    GammaRamp().swap(ramps.captured);
}
