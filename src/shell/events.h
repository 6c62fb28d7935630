#pragma once
// What the toolkit reports, and the one place that turns a report into the
// handler the layout binds to it.
#include <cstdint>

enum class Event : std::uint8_t {
    created,           // main window
    beingDestroyed,    // main window
    placementChanged,  // main window
    trayNotification,  // main window; first argument: the kind
    positionChanged,   // slider
    click,             // button, checkbox, menu item
    hotkey,            // hotkey receiver; first argument: the hotkey's id
};

enum class SourceKind : std::uint8_t { mainWindow, control, menuItem };

struct EventSource {
    SourceKind kind;
    int index;  // a Control or MenuItem value; 0 for the main window
    friend bool operator==(const EventSource&, const EventSource&) = default;
};

// Runs the handler bound to (source, event), if any. Handlers run one at a time,
// each to its end, on the toolkit's one thread.
void raiseEvent(EventSource source, Event event, int first = 0, int second = 0);
