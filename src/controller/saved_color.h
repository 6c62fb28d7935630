#pragma once
// The saved colour: save the current channel offsets, clear the text that shows
// them, load them back onto the colour sliders and the display.
#include "controller/adjustment_state.h"
#include "engine/ramp.h"

void saveCurrentColor(AdjustmentState& state);
void clearSavedColorText();
void loadSavedColor(AdjustmentState& state, DisplayRamps& ramps);
void onAutoLoadToggled(AdjustmentState& state);
