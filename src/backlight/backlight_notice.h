#pragma once
// A monitor's level from before the program's first change that Save.ini
// could not take is said once per run, as the record of the displays'
// original ramps is: Normal and --restore still put the monitor back in this
// run, but after a kill nothing would.
#include "backlight/backlight_state.h"

// Shows the message if such a write failed and it was not shown before.
void reportUnkeptBacklightOriginal(Backlights& backlights);
