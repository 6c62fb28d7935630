#pragma once
// The saved colour: save the current channel offsets, clear the text that shows
// them, load them back onto the colour sliders and the display.
#include "controller/adjustment_state.h"
#include "controller/settings_notice.h"
#include "engine/displays.h"

void saveCurrentColor(AdjustmentState& state, SettingsNotice& notice);
void clearSavedColorText();
void loadSavedColor(AdjustmentState& state, DisplaySet& displays);
void onAutoLoadToggled(AdjustmentState& state, SettingsNotice& notice);
