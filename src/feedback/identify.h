#pragma once
// Identify: on every monitor its display's number (as --status, the commands
// and the settings dialog count them) and device name, large, for a few
// seconds, in windows of the level panel's kind. Asked again, the numbers
// show afresh and get their whole time.
#include "engine/displays.h"

// The keeper has 11 and 12, the schedule 21 and 22, the pause 31, the level panel 41.
inline constexpr int identifyTimer = 42;
inline constexpr unsigned identifyMilliseconds = 3000;

struct Identification {
    bool shown = false;  // the numbers are up, and their timer runs
};

// The displays connected now, each on its monitor; the whole screen standing
// in for displays that could not be told apart shows its one number on every
// monitor.
void identifyDisplays(Identification& identification, const DisplaySet& displays);
void onIdentifyTimer(Identification& identification, int timer);
