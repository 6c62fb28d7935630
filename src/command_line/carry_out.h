#pragma once
// A command carried out in the running program, by the same handlers as the
// window's buttons, sliders and menu: the sliders, captions, markers, saved
// colour and tray all follow, and it counts as the user's own change.
#include "backlight/backlights.h"
#include "command_line/commands.h"
#include "command_line/record.h"
#include "controller/adjustment_state.h"
#include "controller/settings_notice.h"
#include "engine/displays.h"
#include "feedback/identify.h"
#include "feedback/on_screen_level.h"
#include "overlay/extra_dimming.h"
#include "pause/pause.h"
#include "schedule/scheduler.h"

// What a command acts on: the program's state, and the window's own handlers
// for what only the window does (the shell hands them over).
struct CommandTarget {
    AdjustmentState& adjustment;
    DisplaySet& displays;
    ExtraDimming& extraDimming;
    ScheduleState& schedule;
    SettingsNotice& settingsNotice;
    Backlights& backlights;
    PauseState& pause;
    OnScreenLevel& onScreenLevel;    // what a command changed is said on the screen
    Identification& identification;
    void (*showWindow)();   // as 显示, and to the front
    void (*hideWindow)();   // into the tray, as minimising does
    void (*closeWindow)();  // as the window's close button (the screen may be back already)
};

CommandReply carryOutCommand(CommandTarget& target, const Command& command);

// A display as the commands name it: 显示器 1（\\.\DISPLAY1）.
std::string displayTitle(const DisplaySet& displays, const Display& display);
// Why a display's backlight cannot be set, and where to look: said after "：".
std::string backlightUnreachableReason(BacklightStatus status);

// The command-received event: the record handed over now is carried out and
// answered. A record that is not exactly one of ours is ignored, unanswered.
// A command that closes the program puts the screen back, answers, and only
// then closes the window.
void answerReceivedCommand(CommandTarget& target);
