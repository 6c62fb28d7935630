#include "engine/display_events.h"

#include <algorithm>

#include "platform/clock.h"

namespace {

// Given a target it has not been given yet.
bool owed(const Display& display) {
    return !display.settled && !sameOnDisplay(display.shown, display.target);
}

// One read of each display; the keeper says which get their target again.
void look(DisplaySet& set, Look kind) {
    std::vector<Display*> looked;
    std::vector<DisplayLook> looks;
    for (Display& display : set.displays) {
        if (!isWritten(set, display)) continue;
        GammaRamp now{};
        DisplayLook found;
        found.changed = readDisplay(display, now) && !sameOnDisplay(now, display.shown);
        found.settled = display.settled;
        found.owed = owed(display);
        found.refused = display.refused;
        found.adjusted = display.target != display.original;
        looked.push_back(&display);
        looks.push_back(found);
    }
    for (std::size_t index : displaysToWrite(set.keeper, kind, looks, monotonicMilliseconds()))
        writeTarget(set, *looked[index]);
}

// A display that has not taken what it was last given: a refused write, or
// one not yet made. At neutral that can only be the way back to its own ramp.
bool anyDisplayBehind(const DisplaySet& set) {
    return std::any_of(set.displays.begin(), set.displays.end(), [&](const Display& display) {
        return isWritten(set, display) && (display.refused || owed(display));
    });
}

// After an event: a look now, then again after each of the re-check delays.
void afterEvent(DisplaySet& set) {
    KeeperState& keeper = set.keeper;
    if (paused(keeper) || keeper.gaveUp) return;
    if (!isAdjusted(set)) {
        runWatchdogWhileKeeping(keeper, false);  // the last adjusted display may just have gone
        if (anyDisplayBehind(set)) look(set, Look::afterEvent);
        return;
    }
    look(set, Look::afterEvent);
    startRechecks(keeper);
    runWatchdogWhileKeeping(keeper, isAdjusted(set));
}

}  // namespace

void onDisplaysChanged(DisplaySet& set) {
    refreshDisplays(set);
    afterEvent(set);
}

void onDisplaysWoke(DisplaySet& set) {
    readDisplaysNotReadYet(set);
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
        runWatchdogWhileKeeping(keeper, isAdjusted(set));
        return;
    }
    readDisplaysNotReadYet(set);
    // What was asked while nothing could be written, also a return to neutral.
    if (wasPaused) {
        for (Display& display : set.displays) {
            if (isWritten(set, display) && owed(display)) writeTarget(set, display);
            // Paused meanwhile: it gets its own ramp now.
            if (display.ownRampOwed && display.usable && display.present && !isLeftAlone(set, display))
                showOwnRamp(set, display);
        }
        keepOriginalsForCrash(set);
    }
    afterEvent(set);
}

void onKeeperTimer(DisplaySet& set, int timer) {
    KeeperState& keeper = set.keeper;
    if (timer == recheckTimer) {
        if (!recheckFired(keeper, isAdjusted(set))) return;
        look(set, Look::recheck);
        scheduleNextRecheck(keeper, isAdjusted(set));
    } else if (timer == watchdogTimer) {
        if (keeping(keeper, isAdjusted(set))) look(set, Look::watchdog);
        runWatchdogWhileKeeping(keeper, isAdjusted(set));
    }
}
