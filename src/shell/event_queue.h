#pragma once
// Events on their way from the toolkit to the handlers the bindings name.
#include <deque>

#include "platform/toolkit.h"

struct RaisedEvent {
    EventSource source;
    Event event;
    int argument;
};

// A message box or a popup menu keeps Windows delivering messages while its
// handler waits: a hotkey or a tray click could then start a second handler in
// the middle of the first. Such events wait here until the running handler ends.
struct EventQueue {
    int handlersRunning = 0;
    std::deque<RaisedEvent> waiting;
    bool windowGone = false;  // nothing runs after the window's last handler
};

// The toolkit's event sink: runs the handler bound to (source, event), if any.
// Handlers run one at a time, each to its end.
void raiseEvent(EventSource source, Event event, int argument = 0);
