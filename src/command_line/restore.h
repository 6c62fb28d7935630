#pragma once
// --restore with no program running: the way back to a normal screen when the
// window cannot be seen, also after the program was killed. Uses only the
// display seam and the recovery record; the caller holds the one-instance
// claim, so no copy of the program starts meanwhile.
#include "backlight/backlights.h"
#include "command_line/record.h"

// From the recovery record, each recorded display gets its original back,
// checked by reading it back; the record goes once every one is back. With no
// usable record nothing is written, unless linear asks for the default
// (linear) ramp on every display. Every monitor whose backlight the program
// changed gets its kept level back (waiting for the monitors a few seconds at
// most). Says per display what it did.
CommandReply restoreWithoutProgram(bool linear);

// What putting one monitor's backlight back came to, as a line of the reply;
// one that is not back makes it fail.
void tellBacklightRestored(CommandReply& reply, const BacklightRestored& monitor);
