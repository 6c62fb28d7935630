#pragma once
// The schedule's night, monitor by monitor: which monitors it has taken, the
// level each goes back to by day, the level it asks of each at a step, and
// the displays a change by hand took from it until the period changes.
#include <string>
#include <vector>

#include "backlight/backlight_state.h"

std::vector<BacklightTakenByNight>::iterator takenByNight(Backlights& backlights, const std::string& displayKey,
                                                          int monitor);

// The night lets go of a monitor: a change by hand, or the way back to its
// own level, decides it from now on.
void releaseFromNight(Backlights& backlights, const std::string& displayKey, int monitor);

// A level asked by hand of a display: the night lets go of its monitors, also
// those not found yet, and leaves them alone until the period changes.
void holdByHand(Backlights& backlights, const BacklightDisplay& display);

// The monitor's level at the night as it stands, asked when it changes. The
// first time the night takes a monitor its day level is the level it has then,
// read just before (or, when an earlier run's night took it and could not give
// it back, the level kept in Save.ini's [Backlight by day]). Whether it asked
// anything, a read first included.
bool followNight(Backlights& backlights, const BacklightDisplay& display, BacklightMonitor& monitor);
