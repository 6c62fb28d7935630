/*
 * Decides which displays are paused: all of them during a timed pause, and those under the window
 * in front when it is a listed program or fills a monitor. Each event handler refreshes the front
 * window through lookAtFront and then calls applyPauses. That call writes only the displays whose
 * state changes, then updates the crash keeping, the watchdog and the monitors the extra dimming
 * leaves out. PauseState holds the timed end, the front window and its program name read once, a
 * window whose pause the user ended by hand, and whether foreground changes are followed.
 */
#include "pause/pause.h"

#include <algorithm>

#include "integration/pause_settings.h"
#include "pause/paused_displays.h"
#include "pause/window_on_monitors.h"
#include "platform/dialog.h"
#include "platform/toolkit.h"

namespace {

constexpr std::int64_t millisecondsPerMinute = 60'000;
// The largest positive 32-bit value caps each timer wait; a longer pause just starts the timer
// again when it fires.
constexpr std::int64_t longestTimerMilliseconds = 0x7FFFFFFF;

// Neither the desktop nor the taskbar nor a window of this program pauses
// anything, nor a window minimised.
bool mayPause(const ForegroundWindow& window) {
    return window.handle != 0 && !window.minimised && !window.shell && !window.own;
}

const std::string& frontProgram(PauseState& pause) {
    // The program name is read lazily, at most once per front window; lookAtFront and
    // changePauseSettings clear the flag.
    if (!pause.frontProgramRead) pause.frontProgram = processFileName(pause.front.handle);
    pause.frontProgramRead = true;
    return pause.frontProgram;
}

// The window in front as it is now. Another window than before: its program
// is still to be read, and a change by hand no longer holds.
void lookAtFront(PauseState& pause) {
    // When foreground changes are not followed, the front is an empty window with handle 0, which
    // mayPause refuses, so only a timed pause remains.
    const ForegroundWindow now = pause.following ? foregroundWindow() : ForegroundWindow{};
    if (now.handle != pause.front.handle) {
        pause.frontProgramRead = false;
        // A new window clears the hand-ended handle, so a window the user unpaused pauses again
        // once it comes back to the front after another.
        pause.heldByHand = 0;
    }
    pause.front = now;
}

// The displays the window in front pauses, by their place in the set, and why.
std::vector<std::size_t> frontPause(PauseState& pause, const DisplaySet& displays) {
    pause.frontReason = PauseReason::none;
    if (!mayPause(pause.front) || pause.front.handle == pause.heldByHand) return {};
    std::vector<ScreenRect> monitors;
    // An absent display keeps its place as an empty rectangle, so the indexes returned match
    // displays.displays.
    for (const Display& display : displays.displays) monitors.push_back(display.present ? display.area : ScreenRect{});
    const ScreenRect& window = pause.front.area;
    // A listed program pauses the monitors under its window, whatever its size, and the
    // full-screen test is never made for it, even when no monitor is under it.
    if (!pause.settings.programs.empty() && listsProgram(pause.settings.programs, frontProgram(pause))) {
        std::vector<std::size_t> under = monitorsUnder(window, monitors);
        if (!under.empty()) pause.frontReason = PauseReason::program;
        return under;
    }
    std::vector<std::size_t> filled;
    // A window flagged framedMaximised never counts as filling a monitor.
    const bool mayFill = pause.settings.fullScreen && !pause.front.framedMaximised;
    for (std::size_t i = 0; mayFill && i < monitors.size(); ++i) {
        if (fillsMonitor(window, monitors[i])) filled.push_back(i);
    }
    if (filled.empty()) return filled;
    pause.frontReason = PauseReason::fullScreen;
    frontProgram(pause);  // for --status: a full-screen window is told by its program
    return filled;
}

// Every display paused or not as the pauses in force ask; only those that
// change are written, and the overlays and the keeper follow.
void applyPauses(PauseState& pause, DisplaySet& displays, ExtraDimming& dimming) {
    const std::vector<std::size_t> covered = frontPause(pause, displays);
    bool changed = false;
    for (std::size_t i = 0; i < displays.displays.size(); ++i) {
        Display& display = displays.displays[i];
        // A timed pause wants every display, whatever window is in front.
        const bool wanted = pause.until || std::find(covered.begin(), covered.end(), i) != covered.end();
        if (wanted == display.paused) continue;
        if (wanted) {
            pauseDisplay(displays, display);
        } else {
            resumeDisplay(displays, display);
        }
        changed = true;
    }
    // If no display changed, the keeper, the watchdog and the overlays are left as they are.
    if (!changed) return;
    keepOriginalsForCrash(displays);
    runWatchdogWhileKeeping(displays.keeper, isAdjusted(displays));
    leaveOutOfOverlays(dimming, leftAloneAreas(displays));
}

void followWhileAsked(PauseState& pause) {
    const bool asked = pause.settings.fullScreen || !pause.settings.programs.empty();
    // followForeground is called only when the need to follow changes.
    if (asked != pause.following) followForeground(asked);
    pause.following = asked;
}

// The timer waits for the end by the wall clock, looked at again whenever it fires: it is late after sleep.
void waitForTimedEnd(PauseState& pause) {
    const std::int64_t left = *pause.until - utcMilliseconds();
    // With 90 minutes left the wait is 5,400,000 ms. An end already past gives 1 ms, so the timer
    // fires at once and the pause ends.
    startTimer(pauseTimer, static_cast<unsigned>(std::clamp<std::int64_t>(left, 1, longestTimerMilliseconds)));
    pause.timerRunning = true;
}

void endTimedPause(PauseState& pause) {
    if (pause.timerRunning) stopTimer(pauseTimer);
    pause.timerRunning = false;
    // The menu text is set back only when a timed pause was running.
    if (pause.until) setSystemMenuItemText(SystemMenuItem::pause, pauseMenuText);
    pause.until.reset();
}

}  // namespace

void startPauses(PauseState& pause, DisplaySet& displays, ExtraDimming& dimming) {
    const StoredPause stored = readStoredPause();
    ProgramList programs = readProgramList(stored.programs);
    pause.settings = {stored.fullScreen == "Yes", std::move(programs.names)};
    pause.storedFaults = std::move(programs.faults);
    followWhileAsked(pause);
    lookAtFront(pause);
    applyPauses(pause, displays, dimming);
}

void onForegroundChanged(PauseState& pause, DisplaySet& displays, ExtraDimming& dimming) {
    if (!pause.following) return;
    lookAtFront(pause);
    applyPauses(pause, displays, dimming);
}

void onPauseDisplaysChanged(PauseState& pause, DisplaySet& displays, ExtraDimming& dimming) {
    lookAtFront(pause);
    applyPauses(pause, displays, dimming);
}

void onPauseTimer(PauseState& pause, DisplaySet& displays, ExtraDimming& dimming, int timer) {
    if (timer != pauseTimer || !pause.until) return;
    // Still before the end: the wait was capped or the clock moved, so the timer is started again
    // for the time that remains.
    if (utcMilliseconds() < *pause.until) {
        waitForTimedEnd(pause);
        return;
    }
    endTimedPause(pause);
    applyPauses(pause, displays, dimming);
}

void onPauseClockChanged(PauseState& pause, DisplaySet& displays, ExtraDimming& dimming) {
    // A clock change checks the end at once: it either ends the pause or restarts the timer with
    // the new time left.
    if (pause.until) onPauseTimer(pause, displays, dimming, pauseTimer);
}

void pauseEveryDisplay(PauseState& pause, DisplaySet& displays, ExtraDimming& dimming, int minutes) {
    // Zero or fewer minutes ends a timed pause, and the displays then follow only the window in
    // front.
    if (minutes <= 0) {
        endTimedPause(pause);
    } else {
        if (!pause.until) setSystemMenuItemText(SystemMenuItem::pause, resumeMenuText);
        // The minutes are capped at longestPauseMinutes and counted from now, so a second pause
        // while one runs starts over from now.
        pause.until = utcMilliseconds() + std::min(minutes, longestPauseMinutes) * millisecondsPerMinute;
        waitForTimedEnd(pause);
    }
    applyPauses(pause, displays, dimming);
}

void onPauseMenuItem(PauseState& pause, DisplaySet& displays, ExtraDimming& dimming) {
    // The menu item toggles: it ends a running timed pause, or otherwise starts one of
    // menuPauseMinutes.
    pauseEveryDisplay(pause, displays, dimming, pause.until ? 0 : menuPauseMinutes);
}

void endPauseByHand(PauseState& pause, DisplaySet& displays, ExtraDimming& dimming) {
    // When nothing is paused by time or by the front window, there is nothing to end.
    if (!pause.until && pause.frontReason == PauseReason::none) return;
    endTimedPause(pause);
    // The front window is remembered so it pauses nothing until another window has come to the
    // front.
    if (pause.frontReason != PauseReason::none) pause.heldByHand = pause.front.handle;
    applyPauses(pause, displays, dimming);
}

bool changePauseSettings(PauseState& pause, DisplaySet& displays, ExtraDimming& dimming,
                         const PauseSettings& settings) {
    // The new settings take effect whether or not the write succeeds; only the return value
    // reports the failure.
    const bool saved = writeStoredPause({settings.fullScreen ? "Yes" : "No", settings.programs});
    pause.settings = settings;
    pause.storedFaults.clear();
    pause.frontProgramRead = false;  // read again should a list now need it
    followWhileAsked(pause);
    lookAtFront(pause);
    applyPauses(pause, displays, dimming);
    return saved;
}

void stopPauses(PauseState& pause) {
    if (pause.following) followForeground(false);
    pause.following = false;
    if (pause.timerRunning) stopTimer(pauseTimer);
    pause.timerRunning = false;
}

PauseStatus pauseStatus(const PauseState& pause, const DisplaySet& displays) {
    PauseStatus status;
    // Displays are numbered from 1 in the order numberedDisplays gives.
    const std::vector<const Display*> numbered = numberedDisplays(displays);
    for (std::size_t i = 0; i < numbered.size(); ++i) {
        if (numbered[i]->paused) status.displays.push_back(static_cast<int>(i) + 1);
    }
    if (pause.until) status.until = localTimeOf(*pause.until);
    if (status.displays.empty()) return status;
    // A timed pause is reported ahead of any front-window reason.
    status.reason = pause.until ? PauseReason::timed : pause.frontReason;
    if (pause.frontReason != PauseReason::none) status.program = pause.frontProgram;
    return status;
}
