#pragma once
// Each display's own settings between Save.ini and the display set: read once
// at start for every display the file names (also those not connected, kept
// for when they are back), stored per display where the user's change ends.
#include <string>

#include "engine/displays.h"

// Before the displays are first written or judged against the record. A
// damaged correction reads as 0, a damaged flag as not left alone.
void loadStoredPerDisplaySettings(DisplaySet& set);
// The display's correction and flag as the set holds them; false when the
// file could not be written.
bool storePerDisplaySettings(const DisplaySet& set, const std::string& key);
