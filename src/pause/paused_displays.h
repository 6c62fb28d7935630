#pragma once
// What a pause does to one display: the display set's own writes, in the
// order a pause needs them. A paused display is not written by anything
// (isWritten is false): no adjustment, schedule step, re-apply after a reset,
// refresh after a display change, nor the crash handler; its target still
// follows every adjustment, so its end knows what the display would show now.
#include "engine/displays.h"

// The display gets its own ramp back, but only if it still shows the
// program's: a game that has put its own ramp there by now keeps it. A
// display left alone, not read or away is only marked; so is one while the
// session is locked, when nothing is written.
void pauseDisplay(DisplaySet& set, Display& display);

// The pause is over: the display gets what it would show now, in one write,
// unless it shows that already. With nothing asked of it (neutral) a ramp
// another program put there meanwhile stays, as the keeper leaves it; one that
// refused its last ramp is tried again.
void resumeDisplay(DisplaySet& set, Display& display);
