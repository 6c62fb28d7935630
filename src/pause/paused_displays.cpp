#include "pause/paused_displays.h"

void pauseDisplay(DisplaySet& set, Display& display) {
    if (display.paused) return;
    const bool written = isWritten(set, display);
    display.paused = true;
    if (written) showOwnRamp(set, display);
}

void resumeDisplay(DisplaySet& set, Display& display) {
    if (!display.paused) return;
    display.paused = false;
    display.ownRampOwed = false;  // it still shows the program's ramp, which the target catches up with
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
