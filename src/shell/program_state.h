#pragma once
// Everything the program keeps for a run, in one place. A test starts from a
// clean program with resetProgramState().
#include "backlight/backlights.h"
#include "controller/adjustment_state.h"
#include "controller/record_notice.h"
#include "controller/settings_notice.h"
#include "engine/displays.h"
#include "integration/hotkeys.h"
#include "overlay/extra_dimming.h"
#include "schedule/scheduler.h"
#include "shell/event_queue.h"
#include "shell/settings_dialog.h"

struct ProgramState {
    AdjustmentState adjustment;
    DisplaySet displays;
    HotkeyIds hotkeyIds{};
    BrightnessStepHotkeys brightnessStepHotkeys;
    SettingsNotice settingsNotice;
    RecordNotice recordNotice;
    EventQueue events;
    ExtraDimming extraDimming;
    ScheduleState schedule;
    SettingsDialogState settingsDialog;
    Backlights backlights;
};

ProgramState& programState();
void resetProgramState();
