// The fake's window in front, and the system menu's items as the program changes them.
#include "platform/dialog.h"
#include "platform/foreground.h"
#include "shell/event_queue.h"
#include "shell/settings_layout.h"
#include "tests/fake/fake.h"

void record(const std::string& entry);

void followForeground(bool on) {
    record(std::string("followForeground(") + (on ? "on" : "off") + ")");
    fake.followingForeground = on;
}

ForegroundWindow foregroundWindow() {
    record("foregroundWindow");
    return fake.foreground;
}

std::string processFileName(NativeHandle window) {
    record("processFileName(" + std::to_string(window) + ")");
    auto found = fake.windowPrograms.find(window);
    return found == fake.windowPrograms.end() ? std::string() : found->second;
}

void windowInFront(const ForegroundWindow& window, const std::string& program) {
    fake.foreground = window;
    if (!program.empty()) fake.windowPrograms[window.handle] = program;
    if (fake.followingForeground) raiseEvent(mainWindowSource, Event::foregroundChanged);
}

void setSystemMenuItemText(SystemMenuItem item, const std::string& text) {
    record("setSystemMenuItemText(" + text + ")");
    for (std::size_t i = 0; i < systemMenuLayout.size() && i < fake.systemMenuItems.size(); ++i) {
        if (systemMenuLayout[i].item == item) fake.systemMenuItems[i] = text;
    }
}
