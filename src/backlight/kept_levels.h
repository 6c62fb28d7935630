#pragma once
// A monitor's own level from before the program's first change of it: held
// for the run, and kept in Save.ini ([Original backlight]) so that a kill
// keeps it too; and the level the night took it from ([Backlight by day]).
// A damaged entry, or one above the monitor's maximum, is no level at all.
#include <optional>
#include <string>
#include <vector>

#include "backlight/backlight_state.h"

// As Save.ini keeps them; the maximum is the monitor's own (0: not known yet).
std::optional<int> keptOriginal(const std::string& displayKey, int monitor, int maximum);
std::optional<int> keptDayLevel(const std::string& displayKey, int monitor, int maximum);

// Save.ini keeps a level, of either kind, for a monitor of one of these displays.
bool anyLevelKept(const std::vector<BacklightDisplay>& displays);

// The level the monitor goes back to: Save.ini's, else the one held since the
// program's first change of it in this run.
std::optional<int> originalLevel(const Backlights& backlights, const BacklightDisplay& display,
                                 const BacklightMonitor& monitor);

// Before the program's first change of a monitor its level is held, and
// written to Save.ini unless a level is kept there already: after a kill that
// one is the monitor's own, and the level shown now is the program's. A level
// the file could not take is written at a later change, once it can be.
void keepOriginal(Backlights& backlights, const BacklightDisplay& display, const BacklightMonitor& monitor);
// Back at its own level: the next change is a first change again.
void forgetOriginal(Backlights& backlights, const BacklightDisplay& display, const BacklightMonitor& monitor);
