#include "shell/program.h"

#include <utility>

#include "backlight/backlights.h"
#include "command_line/entry.h"
#include "controller/adjustment.h"
#include "controller/per_display_settings.h"
#include "controller/record_notice.h"
#include "controller/saved_color.h"
#include "engine/display_recovery.h"
#include "integration/autostart.h"
#include "integration/settings.h"
#include "overlay/extra_dimming.h"
#include "pause/pause.h"
#include "platform/command_line.h"
#include "platform/crash.h"
#include "platform/diagnostics.h"
#include "platform/dialog.h"
#include "platform/instance.h"
#include "platform/toolkit.h"
#include "feedback/on_screen_level.h"
#include "shell/command_target.h"
#include "shell/event_queue.h"
#include "shell/key_actions.h"
#include "shell/layout.h"
#include "schedule/scheduler.h"
#include "shell/program_state.h"
#include "shell/settings_layout.h"
#include "shell/tray.h"

namespace {

// The stored settings become the state and the boxes: the saved colour is also
// the current channel offsets, whether or not it is loaded onto the sliders.
void applyStoredSettings(ProgramState& state, const StoredSettings& stored) {
    AdjustmentState& adjustment = state.adjustment;
    adjustment.channels = {stored.savedRed, stored.savedGreen, stored.savedBlue};
    adjustment.savedColour = adjustment.channels;
    setEditText(Control::savedColourBox, formatSavedColorText(adjustment.savedColour));
    if (stored.loadsSavedColour) {
        loadSavedColor(adjustment, state.displays);
        setChecked(Control::autoLoadBox, true);
    } else {
        setChecked(Control::autoLoadBox, false);
    }
    // Only shows the stored flag; the start-with-system entry is neither made nor checked.
    setChecked(Control::autoStartBox, stored.startsWithSystem);
}

// Both flags at every close, whether or not they changed. A failure says
// nothing: a message now would hold up the exit.
void saveOptionFlags() {
    writeStartsWithSystem(getChecked(Control::autoStartBox));
    writeLoadsSavedColour(getChecked(Control::autoLoadBox));
}

// What the start could not be sure of goes to the log; a ramp that may be a
// leftover, taken as the display's own while the record that would tell
// cannot be read, is also said to the user.
void reportRecovery(const RecoveryReport& report, const std::string& recordPath) {
    if (report.recordUnreadable) logNotice("the record of the original ramps could not be read: " + recordPath);
    for (const std::string& display : report.mayBeLeftovers)
        logNotice("the ramp on " + display + " looks adjusted and is taken as the display's own");
    if (!report.recordUnreadable || report.mayBeLeftovers.empty()) return;
    messageBox("无法读取屏幕原始伽马曲线的记录：\r\n" + recordPath +
                   "\r\n\r\n屏幕现在的色彩可能是本软件上次被强行结束时留下的。本次运行不会改动这个记录；"
                   "请关闭本软件，稍后再打开，即可从记录恢复原来的色彩。",
               MessageBoxKind::warning, "原始伽马曲线记录");
}

}  // namespace

void programEntry() {
    // A start with a command hands it to the running copy, or does it alone,
    // unless nothing runs and it changes the screen: then this is the program.
    std::optional<CommandLineRun> commandLine;
    if (const std::vector<std::string> arguments = commandLineArguments(); !arguments.empty()) {
        commandLine = runCommandLine(arguments);
        if (!commandLine->startsProgram) {
            exitProgram(commandLine->exitCode);
            return;
        }
    } else if (anotherCopyRuns(claimSingleInstance())) {
        // A second copy would take the first one's adjusted ramp for the display's
        // own: it hands over to the running one before it reads anything.
        showRunningInstance();
        exitProgram(0);
        return;
    }
    restoreRampsOnCrash();
    // Carried out once the window shows, after the rest of the start.
    programState().startUp.command = commandLine;
    loadMainWindow(mainWindowLayout, raiseEvent);
    runMessageLoop();
    exitProgram(0);
}

// What the first frame shows, and what must come before anything writes a
// display: the displays captured and a killed run's leftover undone, the
// hotkeys, the pauses, the stored settings on the controls, the stored extra
// dimming, the schedule, which decides where the brightness slider stands, and
// each display's stored correction. Each step runs whatever the earlier ones
// achieved; none reports anything.
void onMainWindowCreated(ProgramState& state) {
    state.displays.recordPath = recordLocation();
    captureDisplays(state.displays);
    startKeys(state.keys);
    loadOnScreenLevel(state.onScreenLevel);
    // Before the record is judged: a display left alone is not, nor written.
    loadStoredPerDisplaySettings(state.displays);
    state.startUp.recovery = recoverFromRecord(state.displays);
    // Before anything adjusts: a display a full-screen window covers now is not written at all.
    startPauses(state.pause, state.displays, state.extraDimming);
    applyStoredSettings(state, readSettings());
    leaveOutOfOverlays(state.extraDimming, leftAloneAreas(state.displays));
    restoreStoredExtraDimming(state.extraDimming);
    startSchedule(state.schedule, state.adjustment, state.displays, state.extraDimming, state.backlights);
    // A stored correction shows from the start, also at Normal, where nothing above wrote.
    showChangedTargets(state.displays);
}

// Once the window is on the screen: what makes it whole (the backlights'
// search where something uses them, the system menu's items). The rest, which
// the shell makes slow (the tray icon waits for the taskbar's process, the
// desktop shortcut goes through COM), waits until the window waits for input:
// a click or a key that comes meanwhile is handled first.
void onMainWindowFirstShown(ProgramState& state) {
    // Only starts the calls, and only when something of this run uses the
    // backlights: the monitors answer in their own time.
    if (keysUseBacklights(state.keys)) useBacklights(state.backlights);
    lookForBacklights(state.backlights);
    addSystemMenuItems(systemMenuLayout);
}

// The tray icon, the desktop shortcut, then the command this process was
// started with, if any.
void onMainWindowWaitsForInput(ProgramState& state) {
    putTrayIcon();  // also while the window is shown
    createDesktopShortcut(getTitle());
    // The shell and COM libraries loaded by now may have put a filter of their own in place.
    restoreRampsOnCrash();
    reportRecovery(state.startUp.recovery, state.displays.recordPath);
    if (const std::optional<CommandLineRun> command = std::exchange(state.startUp.command, std::nullopt)) {
        CommandTarget target = commandTargetOf(state);
        carryOutAtStart(target, *command);
    }
}

// The displays first: a settings file on a slow or lost drive must not keep
// the screen adjusted while Windows ends the session. The backlights stay
// where they are, as the monitor's own setting; only levels already on their
// way back (Normal, --restore) get a bounded wait, last of all.
void onMainWindowDestroyed(ProgramState& state) {
    stopSchedule(state.schedule);
    stopPauses(state.pause);
    restoreDisplays(state.displays);
    removeExtraDimmingOverlays(state.extraDimming);
    saveOptionFlags();
    finishBacklightRestores(state.backlights, backlightRestoreAtCloseMilliseconds);
}

void onShowRequested() {
    showFromTray();
    bringToFront();
}
