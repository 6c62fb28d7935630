#pragma once
// The handlers of the options that are not about the screen: start with the
// system, and the hotkeys' presets.
struct ProgramState;

void onAutoStartToggled();
void onHotkey(ProgramState& state, int id);
