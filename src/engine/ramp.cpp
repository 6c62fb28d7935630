#include "engine/ramp.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int bandHalfWidth = 128;
// The lower edge is known from reports, not from a source: one step inside it
// still takes if Windows' test there is strict.
constexpr int bandLowerReach = bandHalfWidth - 1;

}  // namespace

int lowestAcceptedEntry(int index) {
    return std::max(0, index - bandLowerReach) << 8;
}

int highestAcceptedEntry(int index) {
    return std::min(65535, ((index + bandHalfWidth) << 8) | 0xFF);
}

bool sameOnDisplay(const GammaRamp& a, const GammaRamp& b) {
    for (int i = 0; i < rampEntryCount; ++i) {
        if (std::abs(int(a[i]) - int(b[i])) > rampTolerance) return false;
    }
    return true;
}

GammaRamp linearRamp() {
    GammaRamp ramp{};
    for (int i = 0; i < rampEntryCount; ++i) ramp[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>((i % rampRowLength) * 257);
    return ramp;
}

bool isAllZero(const GammaRamp& ramp) {
    return std::all_of(ramp.begin(), ramp.end(), [](std::uint16_t entry) { return entry == 0; });
}

bool withinAcceptedBand(const GammaRamp& ramp) {
    for (int i = 0; i < rampEntryCount; ++i) {
        const int index = i % rampRowLength;
        if (ramp[i] < lowestAcceptedEntry(index) || ramp[i] > highestAcceptedEntry(index)) return false;
    }
    return true;
}

GammaRamp nearestAcceptedRamp(const GammaRamp& ramp) {
    GammaRamp accepted;
    for (int i = 0; i < rampEntryCount; ++i) {
        const int index = i % rampRowLength;
        accepted[i] = static_cast<std::uint16_t>(std::clamp<int>(ramp[i], lowestAcceptedEntry(index), highestAcceptedEntry(index)));
    }
    return accepted;
}
