#pragma once
// The on-screen side of the seam: where the mouse pointer is, and small
// windows that say something on a monitor for a moment (the level a change
// set; each monitor's number). They are of the overlays' kind: layered,
// click-through, topmost and above the overlays, never activated, not in the
// taskbar or Alt+Tab, left out of screen captures where Windows allows it;
// drawn in the system's message font at the DPI of the monitor they are on.
// Implemented over user32 and gdi32 in platform/win32, and by a recording fake
// in the native test build. Texts are UTF-8.
#include <string>
#include <vector>

#include "platform/screen_rect.h"

// A point of the virtual screen, in physical pixels.
struct ScreenPoint {
    int x = 0;
    int y = 0;
};
ScreenPoint pointerPosition();

// How full a panel's bar is, in thousandths; noBar: the panel has none.
inline constexpr int noBar = -1;
inline constexpr int fullBar = 1000;

// The one level panel, at the bottom centre of the monitor's work area (the
// monitor given by its whole rectangle). Shown, or when it shows already,
// moved there and drawn again: there is never a second one.
void showLevelPanel(const ScreenRect& monitor, const std::string& text, int bar);
void hideLevelPanel();

// A monitor's number and device name, large, in its middle.
struct MonitorIdentity {
    ScreenRect monitor;
    std::string number;
    std::string name;
};
// One window per entry; the ones shown before go.
void showMonitorIdentities(const std::vector<MonitorIdentity>& identities);
void hideMonitorIdentities();
