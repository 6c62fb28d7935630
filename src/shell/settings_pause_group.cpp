#include "shell/settings_pause_group.h"

#include "platform/dialog.h"

using enum DialogControl;

void fillPauseGroup(const PauseState& pause) {
    setDialogChecked(pauseFullScreenBox, pause.settings.fullScreen);
    setDialogText(pauseProgramsBox, pause.settings.programs);
    if (!pause.storedFaults.empty())
        setDialogText(faultText, "Save.ini 中要暂停的程序有误，已略去：" + pause.storedFaults);
}

std::optional<PauseSettings> readPauseGroup() {
    ProgramList list = readProgramList(getDialogText(pauseProgramsBox));
    if (!list.faults.empty()) {
        setDialogText(faultText, "这些程序在前台时暂停：" + list.faults);
        focusDialogControl(pauseProgramsBox);
        return std::nullopt;
    }
    return PauseSettings{getDialogChecked(pauseFullScreenBox), std::move(list.names)};
}
