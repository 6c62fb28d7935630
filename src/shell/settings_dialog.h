#pragma once
// The settings dialog "设置": opened from the system menu, filled from the
// settings in force, checked and put in force by OK, left by Cancel. Each group
// of settings has its own fill and read steps here.
#include <cstdint>

struct ProgramState;

// What the dialog keeps while it is open: the extra dimming is shown live as
// its slider moves, and Cancel puts back the level the slider found. A level
// shown from anywhere else (Normal, a command, the schedule) is the user's
// newer word: Cancel leaves it, and a later move of the slider starts from it.
struct SettingsDialogState {
    bool sliderMoved = false;
    int levelBeforeSlider = 0;
    std::uint64_t dimmingChangesAfterSlider = 0;  // ExtraDimming::changes once the slider's level showed
};

void openSettingsDialog(ProgramState& state);
void onSettingsAccepted(ProgramState& state);
void onSettingsCancelled(ProgramState& state);
void onDialogDimmingMoved(ProgramState& state);
