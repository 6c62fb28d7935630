#include "engine/transform.h"

#include <cmath>

std::uint16_t transformEntry(std::uint16_t original, std::int32_t offset) {
    if (offset == 0) return original;
    // Each step in doubles, only the last truncated toward zero.
    const double u = original;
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

GammaRamp computeRamp(const GammaRamp& original, ChannelOffsets offsets) {
    GammaRamp ramp;
    for (int i = 0; i < rampRowLength; ++i) {
        ramp[i] = transformEntry(original[i], offsets.red);
        ramp[rampRowLength + i] = transformEntry(original[rampRowLength + i], offsets.green);
        ramp[2 * rampRowLength + i] = transformEntry(original[2 * rampRowLength + i], offsets.blue);
    }
    return ramp;
}

ChannelOffsets offsetsForBrightness(std::int32_t brightnessOffset) {
    const std::int32_t half = brightnessOffset / 2;  // C++ division truncates toward zero
    return {half, half, half};
}
