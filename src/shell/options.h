#pragma once
// The handler of the option that is not about the screen: start with the system.
struct SettingsNotice;

void onAutoStartToggled(SettingsNotice& notice);
