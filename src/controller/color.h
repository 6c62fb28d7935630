#pragma once
// The red, green and blue sliders: each sets its own channel and applies all three.
#include "controller/adjustment_state.h"
#include "engine/ramp.h"

void onRedChanged(AdjustmentState& state, DisplayRamps& ramps);
void onGreenChanged(AdjustmentState& state, DisplayRamps& ramps);
void onBlueChanged(AdjustmentState& state, DisplayRamps& ramps);
