/*
 * Keeps the panel's enabled and shown flags. It places each change on its own monitor or the
 * pointer's, and hides the panel on its timer. hide acts only while shown, so disabling, the timer
 * and a stale tick may all call it.
 */
#include "feedback/on_screen_level.h"

#include <vector>

#include "feedback/monitor_at.h"
#include "integration/settings.h"
#include "platform/overlay.h"
#include "platform/toolkit.h"

namespace {

void hide(OnScreenLevel& level) {
    if (!level.shown) return;
    hideLevelPanel();
    stopTimer(levelPanelTimer);
    level.shown = false;
}

}  // namespace

void loadOnScreenLevel(OnScreenLevel& level) {
    level.enabled = readOnScreenLevel();
}

bool setOnScreenLevelEnabled(OnScreenLevel& level, bool enabled) {
    // The panel is hidden before the flag changes, so none outlives disabling. The flag changes
    // even when the file write fails.
    if (!enabled) hide(level);
    level.enabled = enabled;
    return writeOnScreenLevel(enabled);
}

std::optional<ScreenRect> monitorUnderPointer() {
    const std::vector<ScreenRect> monitors = monitorRectangles();
    const std::optional<std::size_t> at = rectangleAt(pointerPosition(), monitors);
    if (!at) return std::nullopt;
    return monitors[*at];
}

void showLevelChange(OnScreenLevel& level, const LevelChange& change) {
    if (!level.enabled) return;
    const std::optional<ScreenRect> monitor = change.monitor ? change.monitor : monitorUnderPointer();
    // With no monitor listed, nothing shows and the shown flag keeps its value.
    if (!monitor) return;
    const LevelPanelText shown = levelPanelText(change);
    showLevelPanel(*monitor, shown.text, shown.bar);
    // Started afresh: the latest change gets its whole time.
    startTimer(levelPanelTimer, levelPanelMilliseconds);
    level.shown = true;
}

void onLevelPanelTimer(OnScreenLevel& level, int timer) {
    if (timer == levelPanelTimer) hide(level);
}
