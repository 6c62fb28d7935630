#pragma once
// The handlers of the options that are not about the screen: start with the
// system, and the hotkeys' presets.
struct ProgramState;
struct SettingsNotice;

void onAutoStartToggled(SettingsNotice& notice);
void onHotkey(ProgramState& state, int id);
