/*
 * Shows each display's number and name over its monitor, then hides them when the identify timer
 * fires. The numbers follow numberedDisplays' order, so they match the counts used elsewhere. The
 * shared flag lets a late or foreign timer tick do nothing.
 */
#include "feedback/identify.h"

#include <string>
#include <vector>

#include "platform/on_screen.h"
#include "platform/overlay.h"
#include "platform/toolkit.h"

namespace {

bool isEmpty(const ScreenRect& area) {
    return area.right <= area.left || area.bottom <= area.top;
}

}  // namespace

void identifyDisplays(Identification& identification, const DisplaySet& displays) {
    std::vector<MonitorIdentity> identities;
    int number = 0;
    for (const Display* display : numberedDisplays(displays)) {
        const std::string shown = std::to_string(++number);
        if (!display->key.empty() && !isEmpty(display->area)) {
            identities.push_back({display->area, shown, display->name});
            continue;
        }
        // A display without a key or a usable area puts the same number, labelled as the whole
        // screen, on every listed monitor.
        for (const ScreenRect& area : monitorRectangles()) identities.push_back({area, shown, "整个屏幕"});
    }
    // With nothing to show, no timer starts and the flag stays down.
    if (identities.empty()) return;
    showMonitorIdentities(identities);
    startTimer(identifyTimer, identifyMilliseconds);
    identification.shown = true;
}

void onIdentifyTimer(Identification& identification, int timer) {
    if (timer != identifyTimer || !identification.shown) return;
    hideMonitorIdentities();
    stopTimer(identifyTimer);
    identification.shown = false;
}
