#pragma once
// Start with the system, and the desktop shortcut made at every start.
#include <string>

// The program's own executable, for the start-with-system entry and the shortcut.
std::string programExePath();

void onAutoStartToggled();
void createDesktopShortcut();
