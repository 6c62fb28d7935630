#include "pause/paused_displays.h"

void pauseDisplay(DisplaySet& set, Display& display) {
    if (display.paused) return;
    const bool written = isWritten(set, display);
    display.paused = true;
    if (!written || paused(set.keeper)) return;
    GammaRamp now{};
    if (readDisplay(display, now) && !sameOnDisplay(now, display.shown)) {
        // Not the program's ramp any more: whoever put it there keeps it, also at close.
        display.shown = now;
        display.everAdjusted = false;
        return;
    }
    if (sameOnDisplay(display.shown, display.original)) {
        display.everAdjusted = false;
        return;
    }
    const GammaRamp asked = display.target;
    display.target = display.original;
    const bool taken = writeTarget(set, display) == WriteOutcome::taken;
    display.target = asked;
    // It shows its own ramp: nothing of the program's is left there for a close or a crash to undo.
    if (taken) display.everAdjusted = false;
}

void resumeDisplay(DisplaySet& set, Display& display) {
    if (!display.paused) return;
    display.paused = false;
    if (!isWritten(set, display)) return;
    if (paused(set.keeper)) {
        display.settled = false;  // the unlock catches up
        return;
    }
    GammaRamp now{};
    if (readDisplay(display, now)) display.shown = now;
    const bool asked = display.target != display.original;
    if (display.refused || (asked && !sameOnDisplay(display.shown, display.target))) {
        writeTarget(set, display);
    } else {
        display.settled = true;
    }
}
