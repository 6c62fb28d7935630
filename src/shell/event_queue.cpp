#include "shell/event_queue.h"

#include <algorithm>

#include "backlight/backlight_notice.h"
#include "command_line/entry.h"
#include "controller/record_notice.h"
#include "engine/displays.h"
#include "shell/bindings.h"
#include "shell/program_state.h"

namespace {

// Events that mean the same however often they come: while a handler waits,
// one of each is enough. A timer that fires every half second while a message
// box stays open overnight must not leave thousands of looks behind it.
bool alreadyWaiting(const EventQueue& queue, const RaisedEvent& raised) {
    const bool repeats = raised.event == Event::timer || raised.event == Event::displaysChanged ||
                         raised.event == Event::displaysWoke || raised.event == Event::overlayDpiChanged ||
                         raised.event == Event::foregroundChanged;
    return repeats && std::any_of(queue.waiting.begin(), queue.waiting.end(), [&](const RaisedEvent& other) {
               return other.source == raised.source && other.event == raised.event &&
                      other.argument == raised.argument;
           });
}

void run(ProgramState& state, const RaisedEvent& raised) {
    ++state.events.handlersRunning;
    allowAnotherRead(state.displays);
    runBoundHandler(state, raised.source, raised.event, raised.argument);
    // Any handler may have stored the record or a backlight's own level, or
    // ended a search for a display's monitors; a failure is said once it is
    // done (a command is answered by then), never while the window goes.
    if (raised.event != Event::beingDestroyed && !state.events.windowGone) {
        reportUnstoredRecord(state.recordNotice, state.displays);
        reportUnkeptBacklightOriginal(state.backlights);
        tellBacklightAsksNotKept(state.backlights, state.displays);
    }
    --state.events.handlersRunning;
}

}  // namespace

void raiseEvent(EventSource source, Event event, int argument) {
    ProgramState& state = programState();
    EventQueue& queue = state.events;
    if (event == Event::created) queue.windowGone = false;
    if (queue.windowGone) return;
    if (event == Event::beingDestroyed) {
        // The window goes now, whatever else runs: its controls must still be readable.
        queue.waiting.clear();
        run(state, {source, event, argument});
        queue.windowGone = true;
        return;
    }
    if (queue.handlersRunning > queue.handlersInMenu) {
        const RaisedEvent raised{source, event, argument};
        if (!alreadyWaiting(queue, raised)) queue.waiting.push_back(raised);
        return;
    }
    run(state, {source, event, argument});
    while (!queue.waiting.empty() && !queue.windowGone) {
        RaisedEvent next = queue.waiting.front();
        queue.waiting.pop_front();
        run(state, next);
    }
}

void popupMenuBetweenEvents(EventQueue& queue) {
    ++queue.handlersInMenu;
    popupMenu();
    --queue.handlersInMenu;
}
