#pragma once
// The foreground side of the seam: which window is in front, where it lies,
// and the file name of the program it belongs to. Followed through the
// system's window events (SetWinEventHook, out of context, skipping this
// process) in platform/win32; scripted by the fake in the native test build.
// Texts are UTF-8.
#include <string>

#include "platform/screen_rect.h"
#include "platform/toolkit.h"

struct ForegroundWindow {
    NativeHandle handle = 0;  // 0: no window is in front
    ScreenRect area;          // its window rectangle, in physical pixels
    bool minimised = false;
    // Maximised with its title bar: it reaches past a monitor with no taskbar
    // on every side, yet it is a window in the work area, not full screen.
    bool framedMaximised = false;
    bool shell = false;  // the desktop, the taskbar or another window of the shell
    bool own = false;    // one of this program's windows
    friend bool operator==(const ForegroundWindow&, const ForegroundWindow&) = default;
};

// While on, the main window's foregroundChanged event comes whenever another
// window comes to the front, and when the one in front moves, changes its
// size, is minimised or restored, or goes; also when one of this program's
// windows comes to the front. Nothing is looked at in between.
void followForeground(bool on);
ForegroundWindow foregroundWindow();
// The file name of the program the window belongs to ("vlc.exe"), without
// its folder; empty when it cannot be read.
std::string processFileName(NativeHandle window);
