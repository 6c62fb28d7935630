#pragma once
// The levels Save.ini keeps for a monitor, as levels: its own from before the
// program's first change ([Original backlight]) and the one the night took it
// from ([Backlight by day]). A damaged entry is no level at all.
#include <optional>
#include <string>

#include "backlight/backlight_state.h"

std::optional<int> keptOriginal(const std::string& displayKey, int monitor);
std::optional<int> keptDayLevel(const std::string& displayKey, int monitor);

// Before the program's first change of a monitor, its own level goes to
// Save.ini, unless one is kept there already: after a kill that one is the
// monitor's own, and the level shown now is the program's.
void keepOriginal(const BacklightDisplay& display, BacklightMonitor& monitor);
