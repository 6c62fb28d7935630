#pragma once
// The adjustment state: what the sliders and presets set, what the ramp is
// computed from, and the saved colour. All zero when a run starts.
#include <cstdint>

#include "engine/transform.h"

struct AdjustmentState {
    std::int32_t brightnessOffset = 0;  // brightness slider position - 100
    ChannelOffsets channels;            // as last applied, or read from the settings at start
    ChannelOffsets savedColour;
};

// A colour slider's position for "no change" of its channel.
inline constexpr int colourSliderMiddle = 50;
