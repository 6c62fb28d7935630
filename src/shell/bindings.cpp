#include "shell/bindings.h"

#include <utility>

#include "backlight/backlights.h"
#include "controller/brightness.h"
#include "controller/color.h"
#include "controller/saved_color.h"
#include "engine/display_events.h"
#include "feedback/identify.h"
#include "feedback/on_screen_level.h"
#include "overlay/extra_dimming.h"
#include "pause/pause.h"
#include "platform/dialog.h"
#include "schedule/scheduler.h"
#include "shell/command_target.h"
#include "shell/extra_dimming_level.h"
#include "shell/help.h"
#include "shell/key_actions.h"
#include "shell/options.h"
#include "shell/program.h"
#include "shell/program_state.h"
#include "shell/settings_dialog.h"
#include "shell/tray.h"

namespace {

struct Binding {
    EventSource source;
    Event event;
    void (*run)(ProgramState& state, int argument);
};

using enum Control;
using enum Event;

void onTimer(ProgramState& s, int timer) {
    onKeeperTimer(s.displays, timer);
    // A boundary the screen changes for is said as a key's change is.
    if (const std::optional<Period> began = onScheduleTimer(s.schedule, s.adjustment, s.displays, s.extraDimming, s.backlights, timer))
        showLevelChange(s.onScreenLevel, {*began == Period::night ? LevelKind::nightBegins : LevelKind::dayBegins});
    onPauseTimer(s.pause, s.displays, s.extraDimming, timer);
    onLevelPanelTimer(s.onScreenLevel, timer);
    onIdentifyTimer(s.identification, timer);
}

const Binding bindings[] = {
    {mainWindowSource, created, [](ProgramState& s, int) { onMainWindowCreated(s); }},
    {mainWindowSource, firstFrameShown, [](ProgramState& s, int) { onMainWindowFirstShown(s); }},
    {mainWindowSource, waitsForInput, [](ProgramState& s, int) { onMainWindowWaitsForInput(s); }},
    {mainWindowSource, beingDestroyed, [](ProgramState& s, int) { onMainWindowDestroyed(s); }},
    {mainWindowSource, placementChanged, [](ProgramState&, int) { onMainWindowPlacementChanged(); }},
    {mainWindowSource, trayNotification, [](ProgramState& s, int gesture) { onTrayNotification(s.events, static_cast<TrayGesture>(gesture)); }},
    {mainWindowSource, showRequested, [](ProgramState&, int) { onShowRequested(); }},
    {mainWindowSource, commandReceived, [](ProgramState& s, int) { onCommandReceived(s); }},
    {mainWindowSource, timer, onTimer},
    {mainWindowSource, displaysChanged, [](ProgramState& s, int) { onDisplaysChanged(s.displays); if (!leaveOutOfOverlays(s.extraDimming, leftAloneAreas(s.displays))) relayOverlays(s.extraDimming); lookForBacklights(s.backlights); onPauseDisplaysChanged(s.pause, s.displays, s.extraDimming); }},
    {mainWindowSource, overlayDpiChanged, [](ProgramState& s, int) { relayOverlays(s.extraDimming); }},
    {mainWindowSource, displaysWoke, [](ProgramState& s, int) { onDisplaysWoke(s.displays); updateSchedule(s.schedule, s.adjustment, s.displays, s.extraDimming, s.backlights); onPauseClockChanged(s.pause, s.displays, s.extraDimming); }},
    {mainWindowSource, sessionChanged, [](ProgramState& s, int change) { onSessionChanged(s.displays, static_cast<SessionChange>(change)); if (change == static_cast<int>(SessionChange::unlocked)) updateSchedule(s.schedule, s.adjustment, s.displays, s.extraDimming, s.backlights); }},
    {mainWindowSource, backlightAnswered, [](ProgramState& s, int) { onBacklightsAnswered(s.backlights); onDialogBacklightsAnswered(s); }},
    {mainWindowSource, timeChanged, [](ProgramState& s, int) { updateSchedule(s.schedule, s.adjustment, s.displays, s.extraDimming, s.backlights); onPauseClockChanged(s.pause, s.displays, s.extraDimming); }},
    {mainWindowSource, foregroundChanged, [](ProgramState& s, int) { onForegroundChanged(s.pause, s.displays, s.extraDimming); }},
    {sourceOf(brightnessSlider), positionChanged, [](ProgramState& s, int) { onBrightnessChanged(s.adjustment, s.displays); }},
    {sourceOf(redSlider), positionChanged, [](ProgramState& s, int) { onRedChanged(s.adjustment, s.displays); }},
    {sourceOf(greenSlider), positionChanged, [](ProgramState& s, int) { onGreenChanged(s.adjustment, s.displays); }},
    {sourceOf(blueSlider), positionChanged, [](ProgramState& s, int) { onBlueChanged(s.adjustment, s.displays); }},
    {sourceOf(normalButton), click, [](ProgramState& s, int) { setNormalScreen(s); }},
    {sourceOf(nightButton), click, [](ProgramState& s, int) { setNightMode(s.adjustment, s.displays); }},
    {sourceOf(gameButton), click, [](ProgramState& s, int) { setGameMode(s.adjustment, s.displays); }},
    {sourceOf(loadColourButton), click, [](ProgramState& s, int) { loadSavedColor(s.adjustment, s.displays); }},
    {sourceOf(saveColourButton), click, [](ProgramState& s, int) { saveCurrentColor(s.adjustment, s.settingsNotice); }},
    {sourceOf(clearColourButton), click, [](ProgramState&, int) { clearSavedColorText(); }},
    {sourceOf(helpButton), click, [](ProgramState&, int) { showUsageHelp(); }},
    {sourceOf(autoStartBox), click, [](ProgramState& s, int) { onAutoStartToggled(s.settingsNotice); }},
    {sourceOf(autoLoadBox), click, [](ProgramState& s, int) { onAutoLoadToggled(s.adjustment, s.settingsNotice); }},
    {sourceOf(hotkeyReceiver), hotkey, [](ProgramState& s, int id) { onHotkey(s, id); }},
    {sourceOf(MenuItem::show), click, [](ProgramState&, int) { showFromTray(); }},
    {sourceOf(MenuItem::exit), click, [](ProgramState&, int) { exitApplication(); }},
    {sourceOf(SystemMenuItem::settings), click, [](ProgramState& s, int) { openSettingsDialog(s); }},
    {sourceOf(SystemMenuItem::pause), click, [](ProgramState& s, int) { onPauseMenuItem(s.pause, s.displays, s.extraDimming); }},
    {sourceOf(DialogControl::okButton), click, [](ProgramState& s, int) { onSettingsAccepted(s); }},
    {sourceOf(DialogControl::cancelButton), click, [](ProgramState& s, int) { onSettingsCancelled(s); }},
    {sourceOf(DialogControl::dimmingSlider), positionChanged, [](ProgramState& s, int) { onDialogDimmingMoved(s); }},
    {sourceOf(DialogControl::displayChoice), choiceChanged, [](ProgramState& s, int) { onDialogDisplayChosen(s); }},
    {sourceOf(DialogControl::correctionSlider), positionChanged, [](ProgramState& s, int) { onDialogCorrectionMoved(s); }},
    {sourceOf(DialogControl::leftAloneBox), click, [](ProgramState& s, int) { onDialogLeftAloneClicked(s); }},
    {sourceOf(DialogControl::backlightSlider), positionChanged, [](ProgramState& s, int) { onDialogBacklightMoved(s); }},
    {sourceOf(DialogControl::identifyButton), click, [](ProgramState& s, int) { identifyDisplays(s.identification, s.displays); }},
};

// The user setting the screen by hand: the schedule leaves it to them until
// its next boundary, and a pause ends. A key decides for itself
// (shell/key_actions): some of them do not set the screen.
const std::pair<EventSource, Event> adjustmentsByHand[] = {
    {sourceOf(brightnessSlider), positionChanged},
    {sourceOf(redSlider), positionChanged},
    {sourceOf(greenSlider), positionChanged},
    {sourceOf(blueSlider), positionChanged},
    {sourceOf(normalButton), click},
    {sourceOf(nightButton), click},
    {sourceOf(gameButton), click},
    {sourceOf(loadColourButton), click},
};

bool adjustsByHand(EventSource source, Event event) {
    for (const auto& [bySource, byEvent] : adjustmentsByHand) {
        if (bySource == source && byEvent == event) return true;
    }
    return false;
}

}  // namespace

bool runBoundHandler(ProgramState& state, EventSource source, Event event, int argument) {
    for (const Binding& binding : bindings) {
        if (binding.source != source || binding.event != event) continue;
        const bool byHand = adjustsByHand(source, event);
        if (byHand) onUserAdjusted(state.schedule);
        binding.run(state, argument);
        // After the change: each display the pause held gets it in one write.
        if (byHand) endPauseByHand(state.pause, state.displays, state.extraDimming);
        return true;
    }
    return false;
}
