#pragma once
// The brightness slider and the Normal, Night and Game presets.
#include <cstdint>

#include "controller/adjustment_state.h"
#include "engine/ramp.h"

// Half of the brightness offset (truncated toward zero) on all three channels:
// stored as the channel offsets, then applied.
void applyBrightness(AdjustmentState& state, DisplayRamps& ramps, std::int32_t brightnessOffset);

void onBrightnessChanged(AdjustmentState& state, DisplayRamps& ramps);
void setNormalMode(AdjustmentState& state, DisplayRamps& ramps);  // 100
void setNightMode(AdjustmentState& state, DisplayRamps& ramps);   // 70
void setGameMode(AdjustmentState& state, DisplayRamps& ramps);    // 150
