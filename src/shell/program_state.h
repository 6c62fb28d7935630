#pragma once
// Everything the program keeps for a run, in one place. A test starts from a
// clean program with resetProgramState().
#include "controller/adjustment_state.h"
#include "engine/ramp.h"
#include "integration/hotkeys.h"
#include "shell/event_queue.h"

struct ProgramState {
    AdjustmentState adjustment;
    DisplayRamps ramps;
    HotkeyIds hotkeyIds{};
    EventQueue events;
};

ProgramState& programState();
void resetProgramState();
