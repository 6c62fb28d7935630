#include "shell/event_queue.h"

#include "shell/bindings.h"
#include "shell/program_state.h"

namespace {

void run(ProgramState& state, const RaisedEvent& raised) {
    ++state.events.handlersRunning;
    runBoundHandler(state, raised.source, raised.event, raised.argument);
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
    if (queue.handlersRunning > 0) {
        queue.waiting.push_back({source, event, argument});
        return;
    }
    run(state, {source, event, argument});
    while (!queue.waiting.empty() && !queue.windowGone) {
        RaisedEvent next = queue.waiting.front();
        queue.waiting.pop_front();
        run(state, next);
    }
}
