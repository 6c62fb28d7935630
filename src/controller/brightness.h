#pragma once
// The brightness slider and the Normal, Night and Game presets. Night and Game
// keep the colour temperature as it is; Normal takes it back to 6500 K.
#include <cstdint>

#include "controller/adjustment_state.h"
#include "engine/displays.h"

// Half of the brightness offset (truncated toward zero) on all three channels:
// stored as the channel offsets, then applied.
void applyBrightness(AdjustmentState& state, DisplaySet& displays, std::int32_t brightnessOffset);

void onBrightnessChanged(AdjustmentState& state, DisplaySet& displays);
void setNormalMode(AdjustmentState& state, DisplaySet& displays);  // 100, and no warming (6500 K)
void setNightMode(AdjustmentState& state, DisplaySet& displays);   // 70
void setGameMode(AdjustmentState& state, DisplaySet& displays);    // 150
