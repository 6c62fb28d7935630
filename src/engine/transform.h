#pragma once
// Turns three channel offsets into a display ramp, always from the display's own.
#include <cstdint>

#include "engine/ramp.h"

// Red, green and blue offsets: each row of the ramp takes its own.
struct ChannelOffsets {
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    friend bool operator==(const ChannelOffsets&, const ChannelOffsets&) = default;
};

// One entry from the display's own entry u and its row's offset d: 0 keeps u; a
// negative d scales toward 0 (-50 halves); a positive d moves toward 65535 (+50
// halves the distance), 1% per unit. Results outside 0..65535, which only
// offsets beyond +-100 give, are held at the nearest end.
std::uint16_t transformEntry(std::uint16_t original, std::int32_t offset);

// All 768 entries from the original ramp, each row with its own offset.
GammaRamp computeRamp(const GammaRamp& original, ChannelOffsets offsets);

// What a brightness offset puts on every channel: half of it, truncated toward zero.
ChannelOffsets offsetsForBrightness(std::int32_t brightnessOffset);
