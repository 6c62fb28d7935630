#include "shell/events.h"
#include "shell/program.h"

namespace {

struct Binding {
    EventSource source;
    Event event;
    void (*run)();
};

constexpr EventSource mainWindow{SourceKind::mainWindow, 0};

const Binding bindings[] = {
    {mainWindow, Event::created, onMainWindowCreated},
    {mainWindow, Event::beingDestroyed, onMainWindowDestroyed},
};

}  // namespace

void raiseEvent(EventSource source, Event event, int, int) {
    for (const Binding& binding : bindings) {
        if (binding.source == source && binding.event == event) binding.run();
    }
}
