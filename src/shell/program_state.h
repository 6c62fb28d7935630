#pragma once
// Everything the program keeps for a run, in one place. A test starts from a
// clean program with resetProgramState().
#include <optional>

#include "backlight/backlights.h"
#include "command_line/entry.h"
#include "controller/adjustment_state.h"
#include "controller/record_notice.h"
#include "controller/settings_notice.h"
#include "engine/display_recovery.h"
#include "engine/displays.h"
#include "feedback/identify.h"
#include "feedback/on_screen_level.h"
#include "overlay/extra_dimming.h"
#include "pause/pause.h"
#include "schedule/scheduler.h"
#include "shell/event_queue.h"
#include "shell/key_actions.h"
#include "shell/settings_dialog.h"

// What the start hands from the window's creation to its first frame: the
// work that the first frame does not need waits until it is on the screen.
struct StartingUp {
    RecoveryReport recovery;                  // said once the window shows
    std::optional<CommandLineRun> command;    // the command this process was started with
};

struct ProgramState {
    AdjustmentState adjustment;
    DisplaySet displays;
    KeysInForce keys;
    SettingsNotice settingsNotice;
    RecordNotice recordNotice;
    EventQueue events;
    ExtraDimming extraDimming;
    ScheduleState schedule;
    SettingsDialogState settingsDialog;
    Backlights backlights;
    PauseState pause;
    OnScreenLevel onScreenLevel;
    Identification identification;
    StartingUp startUp;
};

ProgramState& programState();
void resetProgramState();
