#pragma once
// The saved colour: save the current channel offsets, clear the text that shows
// them, load them back onto the colour sliders and the display.

void saveCurrentColor();
void clearSavedColorText();
void loadSavedColor();
void onAutoLoadToggled();
