#pragma once
// The window toolkit side of the seam: what the logic asks of the window that
// holds the main window's controls. Implemented over user32/comctl32/shell32
// in platform/win32, and by a recording fake in the native test build.

void loadMainWindow();   // builds the window from the layout, raises created, shows it
void runMessageLoop();   // returns once the main window has been destroyed
void atProgramEnd(void (*routine)());
void exitProgram(int code);
void destroyMainWindow();  // raises beingDestroyed while the controls can still be read
