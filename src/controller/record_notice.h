#pragma once
// A record of the displays' originals that could not be stored is said once
// per run, as an unsaved setting is: after a kill nothing would put the screen
// back, and the user should know before that day.
#include "engine/displays.h"

struct RecordNotice {
    bool shown = false;
};

// Shows the message if a store of the record failed and it was not shown before.
void reportUnstoredRecord(RecordNotice& notice, const DisplaySet& displays);
