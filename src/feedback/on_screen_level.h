#pragma once
// The on-screen level: when a key, a command or a boundary of the schedule
// changes what the screen shows, a small panel says so for a moment at the
// bottom centre of the monitor the change concerns, or else of the one under
// the pointer. A change made in the window or the dialog shows none: the user
// sees the slider move. One change after another moves the same panel and
// starts its time afresh; its timer runs only while it shows.
#include "feedback/level_change.h"

// The keeper has 11 and 12, the schedule 21 and 22, the pause 31.
inline constexpr int levelPanelTimer = 41;
inline constexpr unsigned levelPanelMilliseconds = 1500;

struct OnScreenLevel {
    bool enabled = true;  // [Interface] On-screen level: off only when it says No
    bool shown = false;   // the panel is up, and its timer runs
};

// At start: whether the panel is wanted.
void loadOnScreenLevel(OnScreenLevel& level);
// Switched on or off in the dialog, and stored; off, a panel showing goes at
// once. Whether the file took it.
bool setOnScreenLevelEnabled(OnScreenLevel& level, bool enabled);

void showLevelChange(OnScreenLevel& level, const LevelChange& change);
void onLevelPanelTimer(OnScreenLevel& level, int timer);

// The monitor under the pointer (or the nearest), as monitorRectangles()
// lists them; nothing when none is listed.
std::optional<ScreenRect> monitorUnderPointer();
