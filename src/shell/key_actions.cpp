#include "shell/key_actions.h"

#include <algorithm>
#include <optional>

#include "backlight/backlights.h"
#include "controller/brightness.h"
#include "controller/per_display_settings.h"
#include "controller/settings_notice.h"
#include "feedback/monitor_at.h"
#include "feedback/on_screen_level.h"
#include "integration/settings.h"
#include "pause/pause.h"
#include "platform/toolkit.h"
#include "schedule/scheduler.h"
#include "shell/extra_dimming_level.h"
#include "shell/layout.h"
#include "shell/program.h"
#include "shell/program_state.h"

namespace {

using enum KeyAction;

constexpr int brightnessMiddle = 100;  // the slider's position of brightness 0

void show(ProgramState& state, const LevelChange& change) {
    showLevelChange(state.onScreenLevel, change);
}

// The user's change by hand, as a click: the schedule holds, and a pause ends
// with the change in its one write.
template <typename Change>
void byHand(ProgramState& state, Change change) {
    onUserAdjusted(state.schedule);
    change();
    endPauseByHand(state.pause, state.displays, state.extraDimming);
}

// Of the displays that have settings of their own.
const Display* displayUnderPointer(const DisplaySet& displays) {
    std::vector<const Display*> candidates;
    std::vector<ScreenRect> areas;
    for (const Display* display : numberedDisplays(displays)) {
        if (display->key.empty()) continue;
        candidates.push_back(display);
        areas.push_back(display->area);
    }
    const std::optional<std::size_t> at = rectangleAt(pointerPosition(), areas);
    return at ? candidates[*at] : nullptr;
}

BacklightStatus backlightStatusOf(const ProgramState& state, const Display& display) {
    return backlightOf(state.backlights, display.key).status;
}

// One page step of the brightness slider itself, toward its bright (right)
// or dark end, and the slider's own handler from there. At the end, nothing.
void stepBrightnessSlider(ProgramState& state, int direction) {
    const SliderSettings& slider = layoutOf(Control::brightnessSlider).slider;
    const int from = getSliderPosition(Control::brightnessSlider);
    const int to = std::clamp(from + direction * slider.pageStep, slider.minimum, slider.maximum);
    if (to == from) return;
    setSliderPosition(Control::brightnessSlider, to);
    onBrightnessChanged(state.adjustment, state.displays);
}

void stepEveryDisplay(ProgramState& state, int direction) {
    byHand(state, [&] { stepBrightnessSlider(state, direction); });
    show(state, {LevelKind::brightness, getSliderPosition(Control::brightnessSlider) - brightnessMiddle});
}

// From the level this key asked last, while no one else asked one since.
int backlightSteppedFrom(const ProgramState& state, const std::string& key) {
    const DisplayBacklight now = backlightOf(state.backlights, key);
    for (const SteppedBacklight& stepped : state.keys.stepped) {
        if (stepped.key == key && stepped.change == now.lastChange) return stepped.percent;
    }
    return now.percent;
}

int stepBacklight(ProgramState& state, const std::string& key, int by) {
    const int percent = std::clamp(backlightSteppedFrom(state, key) + by, 0, 100);
    askBacklight(state.backlights, key, percent);
    std::erase_if(state.keys.stepped, [&](const SteppedBacklight& stepped) { return stepped.key == key; });
    state.keys.stepped.push_back({key, percent, backlightOf(state.backlights, key).lastChange});
    return percent;
}

// Nothing to set: still being looked for, or none that answers.
LevelChange noBacklight(bool looking) {
    return {LevelKind::noBacklight, looking ? 1 : 0};
}

// The display's backlight a step on, said on its monitor; false when it has none that answers.
bool stepBacklightOf(ProgramState& state, const Display& display, int direction) {
    if (backlightStatusOf(state, display) != BacklightStatus::available) return false;
    const std::string key = display.key;
    show(state, concerning(state.displays, display, {LevelKind::backlight, stepBacklight(state, key, direction * backlightStep)}));
    return true;
}

void stepDisplayUnderPointer(ProgramState& state, int direction) {
    useBacklights(state.backlights);
    const Display* display = displayUnderPointer(state.displays);
    if (!display) {
        stepEveryDisplay(state, direction);
        return;
    }
    if (stepBacklightOf(state, *display, direction)) return;
    if (isLeftAlone(state.displays, *display)) {
        show(state, concerning(state.displays, *display, {LevelKind::leftAlone, 1}));
        return;
    }
    // Taken first: the display set may move its records as it writes.
    LevelChange change = concerning(state.displays, *display, {LevelKind::correction});
    const std::string key = display->key;
    change.value = std::clamp(settingsOfDisplay(state.displays.perDisplay, key).correction + direction * correctionStep,
                              -strongestCorrection, strongestCorrection);
    setDisplayCorrection(state.displays, key, change.value);
    reportUnsavedSettings(state.settingsNotice, storePerDisplaySettings(state.displays, key));
    show(state, change);
}

void stepBrightness(ProgramState& state, int direction) {
    if (state.keys.stepsUnderPointer) {
        stepDisplayUnderPointer(state, direction);
    } else {
        stepEveryDisplay(state, direction);
    }
}

// The display under the pointer only, while the steps act there; else every
// display whose backlight answers, the panel saying the level of the one
// under the pointer.
void stepBacklights(ProgramState& state, int direction) {
    useBacklights(state.backlights);
    const Display* underPointer = displayUnderPointer(state.displays);
    if (state.keys.stepsUnderPointer) {
        if (!underPointer) {
            show(state, noBacklight(false));
            return;
        }
        if (!stepBacklightOf(state, *underPointer, direction)) {
            const bool looking = backlightStatusOf(state, *underPointer) == BacklightStatus::looking;
            show(state, concerning(state.displays, *underPointer, noBacklight(looking)));
        }
        return;
    }
    std::optional<int> shown;
    bool looking = false;
    for (const Display* display : numberedDisplays(state.displays)) {
        if (display->key.empty()) continue;
        const BacklightStatus status = backlightStatusOf(state, *display);
        looking = looking || status == BacklightStatus::looking;
        if (status != BacklightStatus::available) continue;
        const int percent = stepBacklight(state, display->key, direction * backlightStep);
        if (!shown || display == underPointer) shown = percent;
    }
    show(state, shown ? LevelChange{LevelKind::backlight, *shown} : noBacklight(looking));
}

void stepWarmth(ProgramState& state, int by) {
    const int kelvin = std::clamp(state.displays.colourTemperature + by, warmestColourTemperature, neutralColourTemperature);
    byHand(state, [&] { applyColourTemperature(state.displays, kelvin); });
    show(state, {LevelKind::temperature, state.displays.colourTemperature});
}

}  // namespace

bool keysUseBacklights(const KeysInForce& keys) {
    const auto registered = [&](KeyAction action) { return keys.registered.ids[static_cast<std::size_t>(action)] != 0; };
    return registered(KeyAction::backlightUp) || registered(KeyAction::backlightDown) ||
           (keys.stepsUnderPointer && keys.registered.stepsOn);
}

void startKeys(KeysInForce& keys) {
    StoredKeys stored = readStoredKeys();
    keys.unreadable = std::move(stored.unreadable);
    keys.stepsUnderPointer = readStepsUnderPointer();
    registerKeys(keys.registered, stored.keys, readBrightnessStepsByHotkey());
}

void onHotkey(ProgramState& state, int id) {
    const std::optional<KeyAction> action = actionOfHotkey(state.keys.registered, id);
    if (!action) return;
    switch (*action) {
    case normal:
        byHand(state, [&] { setNormalScreen(state); });
        show(state, {LevelKind::normal});
        break;
    case night:
        byHand(state, [&] { setNightMode(state.adjustment, state.displays); });
        show(state, {LevelKind::night});
        break;
    case game:
        byHand(state, [&] { setGameMode(state.adjustment, state.displays); });
        show(state, {LevelKind::game});
        break;
    case brighter: stepBrightness(state, 1); break;
    case darker: stepBrightness(state, -1); break;
    case warmer: stepWarmth(state, -warmthStep); break;
    case cooler: stepWarmth(state, warmthStep); break;
    case backlightUp: stepBacklights(state, 1); break;
    case backlightDown: stepBacklights(state, -1); break;
    case pause:
        onPauseMenuItem(state.pause, state.displays, state.extraDimming);
        show(state, {LevelKind::pause, state.pause.until ? menuPauseMinutes : 0});
        break;
    case showWindow: onShowRequested(); break;
    }
}
