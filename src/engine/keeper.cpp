#include "engine/keeper.h"

#include <algorithm>
#include <iterator>

#include "engine/displays.h"
#include "platform/clock.h"
#include "platform/toolkit.h"

namespace {

enum class Look {
    afterEvent,  // Windows may have reset any display; a refused one is tried again
    recheck,     // a moment later: the driver may reset after notifying
    watchdog,    // between events: a replaced ramp counts against the other program
};

// Given a target it has not been given yet.
bool owed(const Display& display) {
    return !display.settled && !sameOnDisplay(display.shown, display.target);
}

bool keeping(const DisplaySet& set) {
    return isAdjusted(set) && !paused(set.keeper) && !set.keeper.gaveUp;
}

void stopTimerIfRunning(bool& running, int timer) {
    if (running) stopTimer(timer);
    running = false;
}

void runWatchdogWhileKeeping(DisplaySet& set) {
    KeeperState& keeper = set.keeper;
    if (!keeping(set)) {
        stopTimerIfRunning(keeper.watchdogRunning, watchdogTimer);
        stopTimerIfRunning(keeper.recheckRunning, recheckTimer);
        return;
    }
    if (!keeper.watchdogRunning) startTimer(watchdogTimer, watchdogPeriodMilliseconds);
    keeper.watchdogRunning = true;
}

// One read of each display; a write only where it no longer shows what the
// program gave it, or has not yet been given the current adjustment.
void look(DisplaySet& set, Look kind) {
    std::vector<Display*> toWrite;
    bool replaced = false;
    for (Display& display : set.displays) {
        if (!display.usable || !display.present) continue;
        GammaRamp now{};
        const bool changed = readDisplay(display, now) && !sameOnDisplay(now, display.shown);
        if (changed && display.settled) replaced = true;
        if (changed || owed(display) || (kind == Look::afterEvent && display.refused)) toWrite.push_back(&display);
    }
    KeeperState& keeper = set.keeper;
    if (kind == Look::watchdog && replaced) {
        const std::uint64_t now = monotonicMilliseconds();
        keeper.overwrites.push_back(now);
        std::erase_if(keeper.overwrites,
                      [now](std::uint64_t at) { return now - at > overwriteWindowMilliseconds; });
        if (static_cast<int>(keeper.overwrites.size()) >= overwritesBeforeGivingUp) {
            keeper.gaveUp = true;  // the other program wants the display: it can have it
            runWatchdogWhileKeeping(set);
            return;
        }
    }
    for (Display* display : toWrite) writeTarget(set, *display);
}

// A display that has not taken what it was last given: a refused write, or
// one not yet made. At neutral that can only be the way back to its own ramp.
bool anyDisplayBehind(const DisplaySet& set) {
    return std::any_of(set.displays.begin(), set.displays.end(), [](const Display& display) {
        return display.usable && display.present && (display.refused || owed(display));
    });
}

// After an event: a look now, then again after each of the re-check delays.
void afterEvent(DisplaySet& set) {
    KeeperState& keeper = set.keeper;
    if (paused(keeper) || keeper.gaveUp) return;
    if (!isAdjusted(set)) {
        runWatchdogWhileKeeping(set);  // the last adjusted display may just have gone
        if (anyDisplayBehind(set)) look(set, Look::afterEvent);
        return;
    }
    look(set, Look::afterEvent);
    keeper.rechecksDone = 0;
    startTimer(recheckTimer, recheckDelaysMilliseconds[0]);
    keeper.recheckRunning = true;
    runWatchdogWhileKeeping(set);
}

void onRecheck(DisplaySet& set) {
    KeeperState& keeper = set.keeper;
    stopTimerIfRunning(keeper.recheckRunning, recheckTimer);
    if (!keeping(set)) return;
    look(set, Look::recheck);
    ++keeper.rechecksDone;
    if (keeper.rechecksDone < static_cast<int>(std::size(recheckDelaysMilliseconds)) && keeping(set)) {
        const unsigned waited = recheckDelaysMilliseconds[keeper.rechecksDone - 1];
        startTimer(recheckTimer, recheckDelaysMilliseconds[keeper.rechecksDone] - waited);
        keeper.recheckRunning = true;
    }
}

}  // namespace

void keepAfterAdjustment(DisplaySet& set) {
    set.keeper.gaveUp = false;
    set.keeper.overwrites.clear();
    runWatchdogWhileKeeping(set);
}

void onDisplaysChanged(DisplaySet& set) {
    refreshDisplays(set);
    afterEvent(set);
}

void onDisplaysWoke(DisplaySet& set) {
    afterEvent(set);
}

void onSessionChanged(DisplaySet& set, SessionChange change) {
    KeeperState& keeper = set.keeper;
    const bool wasPaused = paused(keeper);
    switch (change) {
    case SessionChange::locked: keeper.locked = true; break;
    case SessionChange::unlocked: keeper.locked = false; break;
    case SessionChange::disconnected: keeper.disconnected = true; break;
    case SessionChange::connected: keeper.disconnected = false; break;
    }
    if (paused(keeper)) {
        runWatchdogWhileKeeping(set);
        return;
    }
    // What was asked while nothing could be written, also a return to neutral.
    if (wasPaused) {
        for (Display& display : set.displays) {
            if (display.usable && display.present && owed(display)) writeTarget(set, display);
        }
    }
    afterEvent(set);
}

void onKeeperTimer(DisplaySet& set, int timer) {
    if (timer == recheckTimer) {
        onRecheck(set);
    } else if (timer == watchdogTimer) {
        if (keeping(set)) look(set, Look::watchdog);
        runWatchdogWhileKeeping(set);
    }
}

void stopKeeping(DisplaySet& set) {
    stopTimerIfRunning(set.keeper.watchdogRunning, watchdogTimer);
    stopTimerIfRunning(set.keeper.recheckRunning, recheckTimer);
}
