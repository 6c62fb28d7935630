#include "shell/settings_dialog.h"

#include <variant>

#include "controller/settings_notice.h"
#include "overlay/extra_dimming.h"
#include "platform/dialog.h"
#include "schedule/scheduler.h"
#include "shell/program_state.h"
#include "shell/settings_layout.h"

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

}  // namespace

void openSettingsDialog(ProgramState& state) {
    if (dialogShown()) return;
    openDialog(settingsDialogLayout);
    fillScheduleGroup(state.schedule.settings);
    state.settingsDialog = {};
    fillDimmingGroup(state.extraDimming.level);
    focusDialogControl(scheduleEnabledBox);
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

void onSettingsAccepted(ProgramState& state) {
    if (!dialogShown()) return;
    const std::variant<ScheduleSettings, FieldFault> schedule = scheduleFromFields(readScheduleGroup());
    if (const FieldFault* fault = std::get_if<FieldFault>(&schedule)) {
        showFault(*fault);
        return;
    }
    const int level = getDialogSliderPosition(dimmingSlider);
    const bool moved = state.settingsDialog.sliderMoved;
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
    reportUnsavedSettings(state.settingsNotice, saved);
}

void onSettingsCancelled(ProgramState& state) {
    // Only what the slider showed is taken back: a level set meanwhile from
    // elsewhere (Normal, --dim, the schedule) stays, even one equal to the slider's.
    const SettingsDialogState& dialog = state.settingsDialog;
    if (dialogShown() && dialog.sliderMoved && state.extraDimming.changes == dialog.dimmingChangesAfterSlider)
        showExtraDimming(state.extraDimming, dialog.levelBeforeSlider);
    closeDialog();
}
