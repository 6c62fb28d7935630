#include "engine/transform.h"

#include <cmath>

#include "controller/adjustment_state.h"
#include "engine/ramp.h"

std::uint16_t transformEntry(std::uint16_t captured, std::int32_t offset) {
    if (offset == 0) return captured;
    // Each step in doubles, only the last truncated toward zero.
    const double u = captured;
    const double d = offset;
    double w;
    if (offset < 0) {
        const double k = 100.0 - std::fabs(d);
        const double p = u * k;
        const double q = p / 100.0;
        w = std::trunc(q);
    } else {
        const double a = 65535.0 - u;
        const double k = 100.0 - d;
        const double p = a * k;
        const double q = p / 100.0;
        const double r = 65535.0 - q;
        w = std::trunc(r);
    }
    // A hand-edited settings file can hold offsets beyond +-100; their entries
    // would wrap around to garbage, so they stop at the ends instead.
    if (w < 0.0) return 0;
    if (w > 65535.0) return 65535;
    return static_cast<std::uint16_t>(w);
}

void computeWorkingRamp(std::int32_t red, std::int32_t green, std::int32_t blue) {
    for (int i = 0; i < rampRowLength; ++i) {
        workingRamp[i] = transformEntry(capturedRamp[i], red);
        workingRamp[rampRowLength + i] = transformEntry(capturedRamp[rampRowLength + i], green);
        workingRamp[2 * rampRowLength + i] = transformEntry(capturedRamp[2 * rampRowLength + i], blue);
    }
}

void applyChannelOffsets(std::int32_t red, std::int32_t green, std::int32_t blue) {
    computeWorkingRamp(red, green, blue);
    writeRampToDisplay(workingRamp);
}

void applyBrightness(std::int32_t offset) {
    const std::int32_t half = offset / 2;  // C++ division truncates toward zero
    redOffset = half;
    blueOffset = half;
    greenOffset = half;
    applyChannelOffsets(half, half, half);
}
