#pragma once
// The settings dialog's group 暂停: whether full-screen programs pause the
// displays they cover, and the programs that pause the displays they are on.
#include <optional>

#include "pause/pause.h"

// The settings in force; what Save.ini held that could not be read is said in
// the dialog's fault line (the field shows what was read of it).
void fillPauseGroup(const PauseState& pause);
// The group's settings; none while the list holds what cannot be a program's
// file name: the fault line says what, and the field gets the focus.
std::optional<PauseSettings> readPauseGroup();
