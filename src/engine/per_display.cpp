#include "engine/per_display.h"

#include <algorithm>

namespace {

std::int32_t corrected(std::int32_t offset, int correction) {
    // In 64 bits: a hand-edited offset may sit at the end of the 32-bit range.
    const std::int64_t sum = std::int64_t{offset} + correction;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, -strongestCorrection, strongestCorrection));
}

const PerDisplaySettings noSettings{};

}  // namespace

ChannelOffsets correctedOffsets(ChannelOffsets offsets, int correction) {
    if (correction == 0) return offsets;
    return {corrected(offsets.red, correction), corrected(offsets.green, correction),
            corrected(offsets.blue, correction)};
}

int correctionFromStored(std::int32_t stored) {
    return stored >= -strongestCorrection && stored <= strongestCorrection ? static_cast<int>(stored) : 0;
}

const PerDisplaySettings& settingsOfDisplay(const std::vector<PerDisplaySettings>& all, const std::string& key) {
    auto found = std::find_if(all.begin(), all.end(), [&](const PerDisplaySettings& own) { return own.key == key; });
    return found == all.end() ? noSettings : *found;
}

PerDisplaySettings& settingsToChange(std::vector<PerDisplaySettings>& all, const std::string& key) {
    auto found = std::find_if(all.begin(), all.end(), [&](const PerDisplaySettings& own) { return own.key == key; });
    if (found != all.end()) return *found;
    all.push_back({key});
    return all.back();
}
