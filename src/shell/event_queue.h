#pragma once
// Events on their way from the toolkit to the handlers the bindings name.
#include <deque>

#include "platform/toolkit.h"

struct RaisedEvent {
    EventSource source;
    Event event;
    int argument;
};

// A message box keeps Windows delivering messages while its handler waits: a
// hotkey or a tray click could then start a second handler in the middle of
// the first. Such events wait here until the running handler ends.
//
// A popup menu's loop delivers them too, but the handler that opened it does
// nothing after it: events that come while it is open run at once, as they do
// with no handler running. So a command another start sends meanwhile is
// carried out, not refused until its sender gives up.
struct EventQueue {
    int handlersRunning = 0;
    int handlersInMenu = 0;  // of those, the ones waiting in a popup menu
    std::deque<RaisedEvent> waiting;
    bool windowGone = false;  // nothing runs after the window's last handler
};

// The toolkit's event sink: runs the handler bound to (source, event), if any.
// Handlers run one at a time, each to its end.
void raiseEvent(EventSource source, Event event, int argument = 0);

// Opens the main window's popup menu, letting the events that come while it
// is open run at once. Only as a handler's last step.
void popupMenuBetweenEvents(EventQueue& queue);
