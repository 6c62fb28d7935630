#pragma once
// The settings dialog "设置": opened from the system menu, filled from the
// settings in force, checked and put in force by OK, left by Cancel. Each group
// of settings has its own fill and read steps here.
#include <cstdint>
#include <string>
#include <vector>

struct ProgramState;

// What the dialog keeps while it is open: the extra dimming is shown live as
// its slider moves, and Cancel puts back the level the slider found. A level
// shown from anywhere else (Normal, a command, the schedule) is the user's
// newer word: Cancel leaves it, and a later move of the slider starts from it.
// The 显示器 group works the same way for each display of its list: what the
// dialog sets shows at once, OK stores it, and Cancel puts back what the
// display had, unless a command has set one of its values since. Its
// backlight too: the monitor's own setting, as its buttons are, so OK stores
// nothing, but Cancel asks again for the level it had before the dialog moved
// it, unless anyone else (a command, Normal) has asked one since.
struct DialogDisplay {
    std::string key;  // empty: the whole screen standing in, which has no settings of its own
    bool changed = false;  // the dialog set its correction or whether it is left alone
    int correctionBefore = 0;
    bool leftAloneBefore = false;
    std::uint64_t changesAfterDialog = 0;  // PerDisplaySettings::changes once the dialog's value showed
    bool backlightChanged = false;
    int backlightBefore = 0;  // per cent
    std::uint64_t backlightChangeAfterDialog = 0;  // the display's lastChange once the dialog asked its level
};

struct SettingsDialogState {
    bool sliderMoved = false;
    int levelBeforeSlider = 0;
    std::uint64_t dimmingChangesAfterSlider = 0;  // ExtraDimming::changes once the slider's level showed
    std::vector<DialogDisplay> displays;  // the list's entries, in its order
    bool backlightLevelShown = false;  // the 背光 row shows a level, not a dash
};

void openSettingsDialog(ProgramState& state);
void onSettingsAccepted(ProgramState& state);
void onSettingsCancelled(ProgramState& state);
void onDialogDimmingMoved(ProgramState& state);
void onDialogDisplayChosen(ProgramState& state);
void onDialogCorrectionMoved(ProgramState& state);
void onDialogLeftAloneClicked(ProgramState& state);
void onDialogBacklightMoved(ProgramState& state);
// A monitor answered: the chosen display's backlight row shows what is known now.
void onDialogBacklightsAnswered(ProgramState& state);
