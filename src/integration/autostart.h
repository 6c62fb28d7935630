#pragma once
// Start with the system, and the desktop shortcut made at every start.
#include <string>

// The program's own executable, for the start-with-system entry and the shortcut.
std::string programExePath();

// An entry named after the window title that starts this executable.
bool registerStartWithSystem(const std::string& title);
void removeStartWithSystem(const std::string& title);
// The link "<title>.lnk" on the desktop, to this executable.
void createDesktopShortcut(const std::string& title);
