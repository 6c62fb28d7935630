#include "shell/settings_dialog.h"

#include <variant>

#include "backlight/backlights.h"
#include "controller/per_display_settings.h"
#include "controller/settings_notice.h"
#include "feedback/on_screen_level.h"
#include "integration/settings.h"
#include "keys/key_table.h"
#include "overlay/extra_dimming.h"
#include "platform/dialog.h"
#include "schedule/scheduler.h"
#include "shell/program_state.h"
#include "shell/settings_layout.h"
#include "shell/settings_keys_group.h"
#include "shell/settings_pause_group.h"

namespace {

using enum DialogControl;

void fillScheduleGroup(const ScheduleSettings& settings) {
    const ScheduleFields fields = fieldsFromSchedule(settings);
    setDialogChecked(scheduleEnabledBox, fields.enabled);
    setDialogText(nightStartsBox, fields.nightStarts);
    setDialogText(normalReturnsBox, fields.normalReturns);
    setDialogText(latitudeBox, fields.latitude);
    setDialogText(longitudeBox, fields.longitude);
    setDialogText(fadeMinutesBox, fields.fadeMinutes);
    setDialogText(nightDimmingBox, fields.nightDimming);
    setDialogText(nightTemperatureBox, fields.nightTemperature);
    setDialogText(nightBacklightBox, fields.nightBacklight);
}

ScheduleFields readScheduleGroup() {
    ScheduleFields fields;
    fields.enabled = getDialogChecked(scheduleEnabledBox);
    fields.nightStarts = getDialogText(nightStartsBox);
    fields.normalReturns = getDialogText(normalReturnsBox);
    fields.latitude = getDialogText(latitudeBox);
    fields.longitude = getDialogText(longitudeBox);
    fields.fadeMinutes = getDialogText(fadeMinutesBox);
    fields.nightDimming = getDialogText(nightDimmingBox);
    fields.nightTemperature = getDialogText(nightTemperatureBox);
    fields.nightBacklight = getDialogText(nightBacklightBox);
    return fields;
}

DialogControl boxOf(ScheduleField field) {
    switch (field) {
    case ScheduleField::nightStarts: return nightStartsBox;
    case ScheduleField::normalReturns: return normalReturnsBox;
    case ScheduleField::latitude: return latitudeBox;
    case ScheduleField::longitude: return longitudeBox;
    case ScheduleField::fadeMinutes: return fadeMinutesBox;
    case ScheduleField::nightDimming: return nightDimmingBox;
    case ScheduleField::nightTemperature: return nightTemperatureBox;
    case ScheduleField::nightBacklight: return nightBacklightBox;
    }
    return nightStartsBox;
}

// The dialog stays open on a fault: the message names the field, which gets the focus.
void showFault(const FieldFault& fault) {
    setDialogText(faultText, fault.message);
    focusDialogControl(boxOf(fault.field));
}

void showDimmingValue(int level) {
    setDialogText(dimmingValue, std::to_string(level) + "%");
}

void fillDimmingGroup(int level) {
    setDialogSliderPosition(dimmingSlider, level);
    showDimmingValue(level);
}

// As the user knows a display: its number, its monitor's own name, its resolution.
std::string entryOfDisplay(int number, const Display& display) {
    std::string text = std::to_string(number) + "：";
    if (display.key.empty()) return text + "整个屏幕";
    text += display.monitorName.empty() ? display.name : display.monitorName;
    const int width = display.area.right - display.area.left, height = display.area.bottom - display.area.top;
    if (width > 0 && height > 0) text += "（" + std::to_string(width) + "×" + std::to_string(height) + "）";
    return text;
}

void fillDisplayGroup(ProgramState& state) {
    std::vector<std::string> entries;
    for (const Display* display : numberedDisplays(state.displays)) {
        entries.push_back(entryOfDisplay(static_cast<int>(entries.size()) + 1, *display));
        state.settingsDialog.displays.push_back({display->key});
    }
    setDialogChoices(displayChoice, entries);
}

DialogDisplay* chosenDisplay(ProgramState& state) {
    const int chosen = getDialogChoice(displayChoice);
    std::vector<DialogDisplay>& displays = state.settingsDialog.displays;
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= displays.size()) return nullptr;
    return &displays[static_cast<std::size_t>(chosen)];
}

void showCorrectionValue(int correction) {
    setDialogText(correctionValue, (correction > 0 ? "+" : "") + std::to_string(correction));
}

// Why a display's backlight cannot be set from here, in the row's label.
const char* backlightReasonText(BacklightStatus status) {
    switch (status) {
    case BacklightStatus::looking: return "正在查找背光…";
    case BacklightStatus::noDdcCi: return "此显示器不支持 DDC/CI，或在其菜单中关闭了";
    case BacklightStatus::noAnswer:
        return "此显示器没有应答：请在它自己的菜单中打开 DDC/CI，或改用能传递 DDC/CI 的线缆、扩展坞";
    case BacklightStatus::ignoresValue: return "此显示器不接受新的背光值（情景模式可能锁定了亮度）";
    case BacklightStatus::available: break;
    }
    return "";
}

void showBacklightValue(int percent) {
    setDialogText(backlightValue, std::to_string(percent) + "%");
}

// The chosen display's backlight row. The slider follows the monitor's level
// only while no level asked is on its way to it: a slider being dragged is not
// pulled back to a level the monitor reports on the way.
void showChosenBacklight(ProgramState& state, bool followsLevelAlways) {
    const DialogDisplay* chosen = chosenDisplay(state);
    const bool hasOwn = chosen && !chosen->key.empty();
    const DisplayBacklight backlight = hasOwn ? backlightOf(state.backlights, chosen->key) : DisplayBacklight{};
    // Greyed with no level known: no thumb, and a dash, never a position that reads as 0 %.
    const bool known = hasOwn && (backlight.status == BacklightStatus::available ||
                                  backlight.status == BacklightStatus::ignoresValue);
    setDialogEnabled(backlightSlider, hasOwn && backlight.status == BacklightStatus::available);
    setDialogSliderThumbShown(backlightSlider, known);
    setDialogText(backlightReason, hasOwn ? backlightReasonText(backlight.status) : "没有找到单独的显示器");
    // A slider greyed until now has no drag to keep: it shows the level at once.
    const bool follows = followsLevelAlways || !backlight.settling || !state.settingsDialog.backlightLevelShown;
    state.settingsDialog.backlightLevelShown = known;
    if (!known) {
        setDialogText(backlightValue, "—");
    } else if (follows) {
        setDialogSliderPosition(backlightSlider, backlight.percent);
        showBacklightValue(backlight.percent);
    }
}

// The chosen display's own settings; a display left alone takes no correction.
void showChosenDisplay(ProgramState& state) {
    const DialogDisplay* chosen = chosenDisplay(state);
    const bool hasOwn = chosen && !chosen->key.empty();
    const PerDisplaySettings& own = settingsOfDisplay(state.displays.perDisplay, hasOwn ? chosen->key : "");
    setDialogSliderPosition(correctionSlider, own.correction);
    showCorrectionValue(own.correction);
    setDialogChecked(leftAloneBox, own.leftAlone);
    setDialogEnabled(correctionSlider, hasOwn && !own.leftAlone);
    setDialogEnabled(leftAloneBox, hasOwn);
    showChosenBacklight(state, true);
}

// Before the dialog's first change of a display, and again after a command
// set one of its values: what Cancel puts back.
void rememberBefore(DialogDisplay& entry, const PerDisplaySettings& own) {
    if (entry.changed && own.changes == entry.changesAfterDialog) return;
    entry.correctionBefore = own.correction;
    entry.leftAloneBefore = own.leftAlone;
}

void markChanged(DialogDisplay& entry, const DisplaySet& displays) {
    entry.changed = true;
    entry.changesAfterDialog = settingsOfDisplay(displays.perDisplay, entry.key).changes;
}

// What the dialog showed of a display, taken back in the order that writes it
// once: a display that goes back to being left alone first gets its own ramp,
// one that is taken back gets its correction with the adjustment.
void putBack(ProgramState& state, const DialogDisplay& entry) {
    DisplaySet& displays = state.displays;
    const PerDisplaySettings& own = settingsOfDisplay(displays.perDisplay, entry.key);
    if (!entry.changed || own.changes != entry.changesAfterDialog) return;
    const bool correctionChanged = own.correction != entry.correctionBefore;
    const bool leftAloneChanged = own.leftAlone != entry.leftAloneBefore;
    if (leftAloneChanged && entry.leftAloneBefore) setDisplayLeftAlone(displays, entry.key, true);
    if (correctionChanged) setDisplayCorrection(displays, entry.key, entry.correctionBefore);
    if (leftAloneChanged && !entry.leftAloneBefore) setDisplayLeftAlone(displays, entry.key, false);
}

}  // namespace

void openSettingsDialog(ProgramState& state) {
    if (dialogShown()) return;
    openDialog(settingsDialogLayout);
    fillScheduleGroup(state.schedule.settings);
    state.settingsDialog = {};
    useBacklights(state.backlights);  // its 背光 row
    fillDimmingGroup(state.extraDimming.level);
    fillDisplayGroup(state);
    showChosenDisplay(state);
    setDialogChecked(brightnessStepsBox, state.keys.registered.stepsOn);
    fillPauseGroup(state.pause);
    fillKeysGroup(state);
    focusDialogControl(scheduleEnabledBox);
}

void onDialogDisplayChosen(ProgramState& state) {
    if (dialogShown()) showChosenDisplay(state);
}

// Shown while the slider moves, on the chosen display only; stored at OK.
void onDialogCorrectionMoved(ProgramState& state) {
    DialogDisplay* entry = dialogShown() ? chosenDisplay(state) : nullptr;
    if (!entry || entry->key.empty()) return;
    const int correction = getDialogSliderPosition(correctionSlider);
    rememberBefore(*entry, settingsOfDisplay(state.displays.perDisplay, entry->key));
    setDisplayCorrection(state.displays, entry->key, correction);
    markChanged(*entry, state.displays);
    showCorrectionValue(correction);
}

// At once, as the slider: a display left alone gets its own ramp back first.
void onDialogLeftAloneClicked(ProgramState& state) {
    DialogDisplay* entry = dialogShown() ? chosenDisplay(state) : nullptr;
    if (!entry || entry->key.empty()) return;
    const bool leftAlone = getDialogChecked(leftAloneBox);
    rememberBefore(*entry, settingsOfDisplay(state.displays.perDisplay, entry->key));
    const bool ownRampBack = setDisplayLeftAlone(state.displays, entry->key, leftAlone);
    markChanged(*entry, state.displays);
    leaveOutOfOverlays(state.extraDimming, leftAloneAreas(state.displays));
    setDialogEnabled(correctionSlider, !leftAlone);
    if (!ownRampBack) setDialogText(faultText, "这个显示器没有恢复原来的伽马曲线");
}

// Asked while the slider moves (the monitor gets the latest level, not every
// step); the level stays with the monitor, so OK has nothing to store.
void onDialogBacklightMoved(ProgramState& state) {
    DialogDisplay* entry = dialogShown() ? chosenDisplay(state) : nullptr;
    if (!entry || entry->key.empty()) return;
    const DisplayBacklight now = backlightOf(state.backlights, entry->key);
    if (now.status != BacklightStatus::available) return;
    if (!entry->backlightChanged || now.lastChange != entry->backlightChangeAfterDialog)
        entry->backlightBefore = now.percent;
    const int percent = getDialogSliderPosition(backlightSlider);
    askBacklight(state.backlights, entry->key, percent);
    entry->backlightChanged = true;
    entry->backlightChangeAfterDialog = backlightOf(state.backlights, entry->key).lastChange;
    showBacklightValue(percent);
}

void onDialogBacklightsAnswered(ProgramState& state) {
    if (dialogShown()) showChosenBacklight(state, false);
}

// Applied while the slider moves, so the user sees what the level does; stored at OK.
void onDialogDimmingMoved(ProgramState& state) {
    if (!dialogShown()) return;
    SettingsDialogState& dialog = state.settingsDialog;
    ExtraDimming& dimming = state.extraDimming;
    if (!dialog.sliderMoved || dimming.changes != dialog.dimmingChangesAfterSlider)
        dialog.levelBeforeSlider = dimming.level;
    showExtraDimming(dimming, getDialogSliderPosition(dimmingSlider));
    dialog.sliderMoved = true;
    dialog.dimmingChangesAfterSlider = dimming.changes;
    showDimmingValue(dimming.level);
}

// Whether the level on the screen is still the one the dialog's slider showed: a
// level set meanwhile from anywhere else (Normal, --dim, the schedule) ends what
// the dialog may store at OK or take back at Cancel.
bool sliderLevelShown(const ProgramState& state) {
    const SettingsDialogState& dialog = state.settingsDialog;
    return dialog.sliderMoved && state.extraDimming.changes == dialog.dimmingChangesAfterSlider;
}

void onSettingsAccepted(ProgramState& state) {
    if (!dialogShown()) return;
    const std::variant<ScheduleSettings, FieldFault> schedule = scheduleFromFields(readScheduleGroup());
    if (const FieldFault* fault = std::get_if<FieldFault>(&schedule)) {
        showFault(*fault);
        return;
    }
    const std::optional<PauseSettings> pauses = readPauseGroup();
    if (!pauses) return;
    const int level = getDialogSliderPosition(dimmingSlider);
    const bool moved = sliderLevelShown(state);
    const bool brightnessSteps = getDialogChecked(brightnessStepsBox);
    const std::optional<KeyTable> keys = readKeysGroup();
    if (!keys) return;
    // Last of the checks, as it puts the keys in force: nothing else may keep the dialog open after it.
    const KeyTable keysBefore = state.keys.registered.keys;
    const bool stepsBefore = state.keys.registered.stepsOn;
    if (!putKeysInForce(state.keys, *keys, brightnessSteps)) return;
    const bool stepsUnderPointer = getDialogChecked(stepsUnderPointerBox);
    const bool onScreenLevel = getDialogChecked(onScreenLevelBox);
    // Closed first: a message that the file could not be written belongs over the main window.
    closeDialog();
    bool saved = changeScheduleSettings(state.schedule, state.adjustment, state.displays, state.extraDimming,
                                        state.backlights, std::get<ScheduleSettings>(schedule));
    // A level set here is the user's own, as from the command line; one left
    // as it was does not undo what the schedule has just set.
    if (moved) {
        onUserAdjusted(state.schedule);
        saved = setExtraDimming(state.extraDimming, level) && saved;
    }
    // What the displays show now: the dialog's values, or a command's since (stored then already).
    for (const DialogDisplay& entry : state.settingsDialog.displays) {
        if (entry.changed) saved = storePerDisplaySettings(state.displays, entry.key) && saved;
    }
    if (brightnessSteps != stepsBefore) saved = writeBrightnessStepsByHotkey(brightnessSteps) && saved;
    // Also when the file held a key that could not be read: it gets what the dialog showed of it.
    if (*keys != keysBefore || !state.keys.unreadable.empty()) {
        saved = storeKeys(*keys) && saved;
        state.keys.unreadable.clear();
    }
    if (stepsUnderPointer != state.keys.stepsUnderPointer) {
        state.keys.stepsUnderPointer = stepsUnderPointer;
        saved = writeStepsUnderPointer(stepsUnderPointer) && saved;
    }
    if (onScreenLevel != state.onScreenLevel.enabled) saved = setOnScreenLevelEnabled(state.onScreenLevel, onScreenLevel) && saved;
    // Also when the file held what could not be read: it gets what the dialog showed of it.
    if (*pauses != state.pause.settings || !state.pause.storedFaults.empty())
        saved = changePauseSettings(state.pause, state.displays, state.extraDimming, *pauses) && saved;
    reportUnsavedSettings(state.settingsNotice, saved);
}

void onSettingsCancelled(ProgramState& state) {
    // Only what the slider showed is taken back, even where a level from
    // elsewhere equals the slider's.
    if (dialogShown() && sliderLevelShown(state))
        showExtraDimming(state.extraDimming, state.settingsDialog.levelBeforeSlider);
    if (dialogShown()) {
        for (const DialogDisplay& entry : state.settingsDialog.displays) {
            putBack(state, entry);
            if (entry.backlightChanged &&
                backlightOf(state.backlights, entry.key).lastChange == entry.backlightChangeAfterDialog)
                askBacklight(state.backlights, entry.key, entry.backlightBefore);
        }
        leaveOutOfOverlays(state.extraDimming, leftAloneAreas(state.displays));
    }
    closeDialog();
}
