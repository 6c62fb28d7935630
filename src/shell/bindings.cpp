// Which handler each event runs: the layout's second table.
#include <deque>

#include "controller/brightness.h"
#include "controller/color.h"
#include "controller/saved_color.h"
#include "integration/autostart.h"
#include "integration/hotkeys.h"
#include "shell/events.h"
#include "shell/help.h"
#include "shell/layout.h"
#include "shell/program.h"
#include "shell/tray.h"

namespace {

struct Binding {
    EventSource source;
    Event event;
    void (*run)() = nullptr;
    void (*runWith)(int) = nullptr;  // for events that carry an integer
};

constexpr EventSource mainWindow{SourceKind::mainWindow, 0};
constexpr EventSource control(Control which) {
    return {SourceKind::control, static_cast<int>(which)};
}
constexpr EventSource menuItem(MenuItem which) {
    return {SourceKind::menuItem, static_cast<int>(which)};
}

using enum Control;
using enum Event;

const Binding bindings[] = {
    {mainWindow, created, onMainWindowCreated},
    {mainWindow, beingDestroyed, onMainWindowDestroyed},
    {mainWindow, placementChanged, onMainWindowPlacementChanged},
    {mainWindow, trayNotification, nullptr, onTrayNotification},
    {control(滑块条1), positionChanged, onBrightnessChanged},
    {control(滑块条2), positionChanged, onRedChanged},
    {control(滑块条3), positionChanged, onGreenChanged},
    {control(滑块条4), positionChanged, onBlueChanged},
    {control(按钮1), click, setNormalMode},
    {control(按钮2), click, setNightMode},
    {control(按钮3), click, setGameMode},
    {control(按钮4), click, loadSavedColor},
    {control(按钮5), click, saveCurrentColor},
    {control(按钮6), click, clearSavedColorText},
    {control(按钮7), click, showUsageHelp},
    {control(选择框1), click, onAutoStartToggled},
    {control(选择框2), click, onAutoLoadToggled},
    {control(标签6), hotkey, nullptr, onHotkey},
    {menuItem(MenuItem::显示), click, showFromTray},
    {menuItem(MenuItem::退出), click, exitApplication},
};

}  // namespace

namespace {

struct RaisedEvent {
    EventSource source;
    Event event;
    int first;
};

// A message box or a popup menu keeps Windows delivering messages while its
// handler waits: a hotkey or a tray click could then start a second handler in
// the middle of the first. Such events wait until the running handler ends.
int handlersRunning = 0;
std::deque<RaisedEvent> waiting;
bool windowGone = false;

void run(const RaisedEvent& raised) {
    for (const Binding& binding : bindings) {
        if (binding.source != raised.source || binding.event != raised.event) continue;
        ++handlersRunning;
        if (binding.run) binding.run();
        if (binding.runWith) binding.runWith(raised.first);
        --handlersRunning;
        return;
    }
}

}  // namespace

void raiseEvent(EventSource source, Event event, int first, int) {
    if (event == Event::created) windowGone = false;
    if (windowGone) return;  // nothing runs after the window's last handler
    if (event == Event::beingDestroyed) {
        // The window goes now, whatever else runs: its controls must still be readable.
        waiting.clear();
        run({source, event, first});
        windowGone = true;
        return;
    }
    if (handlersRunning > 0) {
        waiting.push_back({source, event, first});
        return;
    }
    run({source, event, first});
    while (!waiting.empty() && !windowGone) {
        RaisedEvent next = waiting.front();
        waiting.pop_front();
        run(next);
    }
}
