#pragma once
// Which handler each event runs: the layout's second table.
#include "platform/toolkit.h"

struct ProgramState;

// Runs the handler bound to (source, event); false when none is.
bool runBoundHandler(ProgramState& state, EventSource source, Event event, int argument);
