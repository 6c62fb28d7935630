#pragma once
// Keeping the adjustment on the displays when Windows or another program puts
// a ramp of its own there: after sleep, unlock, a display change, a game.
#include <cstdint>
#include <vector>

#include "platform/toolkit.h"

struct DisplaySet;

// The timers the keeper runs, and only while an adjustment is in effect.
inline constexpr int recheckTimer = 11;   // shortly after an event: drivers often reset after notifying
inline constexpr int watchdogTimer = 12;  // between events: a light look every few seconds
inline constexpr unsigned watchdogPeriodMilliseconds = 4000;
// After an event the displays are looked at again this long after it, in turn.
inline constexpr unsigned recheckDelaysMilliseconds[] = {500, 1000, 3000};
// Another program that puts its ramp back this often is not fought.
inline constexpr int overwritesBeforeGivingUp = 3;
inline constexpr std::uint64_t overwriteWindowMilliseconds = 30000;

struct KeeperState {
    bool locked = false;        // the session is locked: nothing is written
    bool disconnected = false;  // its console or remote connection is gone: nothing is written
    bool gaveUp = false;  // overwritten again and again: left alone until the next adjustment
    int rechecksDone = 0;
    bool recheckRunning = false;
    bool watchdogRunning = false;
    std::vector<std::uint64_t> overwrites;  // when the watchdog found a ramp replaced
};

inline bool paused(const KeeperState& keeper) {
    return keeper.locked || keeper.disconnected;
}

// After every adjustment: the fight is over, and the watchdog runs exactly
// while an adjustment is in effect.
void keepAfterAdjustment(DisplaySet& set);

// The events after which Windows may have put its own ramp back.
void onDisplaysChanged(DisplaySet& set);  // also finds displays that came or went
void onDisplaysWoke(DisplaySet& set);     // resumed from sleep, or a display turned on
// Locked, unlocked, disconnected, connected; writing resumes, and catches up on
// what was asked meanwhile, when the session is neither locked nor disconnected.
void onSessionChanged(DisplaySet& set, SessionChange change);
void onKeeperTimer(DisplaySet& set, int timer);

// No timer runs from now on (the window is going).
void stopKeeping(DisplaySet& set);
