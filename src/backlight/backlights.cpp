/*
 * These are the entry points that the window, the schedule and commands call on Backlights, while
 * the per-display call machinery (startFinding, serve, take, waitForAnswers) does the work. Most
 * operations first call giveUpOnOverdueCalls to retire calls past their time. They then change
 * what is wanted of each monitor or display and call serve, which sends at most one call per
 * display. The waiting variants run waitForAnswers against an absolute deadline, with a predicate
 * (anyStillLooking, restoreOnItsWay, anyOnItsWay) that says when to stop. Backlights::changes is
 * bumped whenever a level is asked or put back, so each display's lastChange orders who changed it
 * last.
 */
#include "backlight/backlights.h"

#include <algorithm>

#include "backlight/kept_levels.h"
#include "backlight/monitor_calls.h"
#include "backlight/night.h"
#include "platform/clock.h"

namespace {

using enum BacklightStatus;

// What came of each monitor being put back, or to be.
std::vector<BacklightRestored> restoreResults(const Backlights& backlights) {
    using Result = BacklightRestored::Result;
    // Gives one entry per monitor whose restore is anything but none; a display never found gives
    // at most one entry, as monitor 0.
    std::vector<BacklightRestored> results;
    for (const BacklightDisplay& display : backlights.displays) {
        const std::string& name = display.device.name;
        if (display.status != available) {
            // Its monitors were never counted: the first stands for them.
            if (display.restoreAsked && originalLevel(backlights, display, BacklightMonitor{}))
                results.push_back({name, 0, Result::noAnswer});
            continue;
        }
        for (const BacklightMonitor& monitor : display.monitors) {
            switch (monitor.restore) {
            case BacklightRestore::none: break;
            // Still asked when the results are taken means it was never confirmed back, whether
            // nothing was sent or no answer came.
            case BacklightRestore::asked: results.push_back({name, monitor.index, Result::noAnswer}); break;
            case BacklightRestore::done: results.push_back({name, monitor.index, Result::restored}); break;
            case BacklightRestore::notTaken: results.push_back({name, monitor.index, Result::notTaken}); break;
            }
        }
    }
    return results;
}

// A display or monitor still being found or read, its call on its way.
bool anyStillLooking(const Backlights& backlights) {
    for (const BacklightDisplay& display : backlights.displays) {
        // Only a display with a call out can still change; one that is idle while looking has
        // nothing coming, so it does not hold the wait.
        if (display.call.ticket == 0) continue;
        if (display.status == looking) return true;
        for (const BacklightMonitor& monitor : display.monitors) {
            if (monitor.status == looking) return true;
        }
    }
    return false;
}

}  // namespace

void lookForBacklights(Backlights& backlights) {
    // Passing false means no restore is asked of every display; startFinding still carries over
    // what the earlier displays had pending.
    startFinding(backlights, false);
    // An earlier run's level to give back (a night, a change, then a kill).
    if (!backlights.inUse && anyLevelKept(backlights.displays)) useBacklights(backlights);
}

void useBacklights(Backlights& backlights) {
    // Sends the find only once; later calls return at once.
    if (backlights.inUse) return;
    backlights.inUse = true;
    findMonitors(backlights);
}

void useBacklightsAwaitingAnswers(Backlights& backlights, unsigned milliseconds) {
    useBacklights(backlights);
    // The deadline is absolute: with 2000 ms asked at monotonic time 10000, waiting stops by 12000
    // however answers keep arriving.
    waitForAnswers(backlights, monotonicMilliseconds() + milliseconds, anyStillLooking,
                   waitForBacklightAnswersKeepingWindow);
}

void onBacklightsAnswered(Backlights& backlights) {
    // Answers are applied in arrival order, each one letting its display send its next call;
    // overdue calls are then dropped, so a hung monitor cannot stall its display.
    for (const BacklightAnswer& answer : takeBacklightAnswers()) take(backlights, answer);
    giveUpOnOverdueCalls(backlights);
}

void askBacklight(Backlights& backlights, const std::string& displayKey, int percent) {
    useBacklights(backlights);
    // Retires hung calls first, so that serve below is not blocked by a call that will never
    // answer.
    giveUpOnOverdueCalls(backlights);
    // -5 becomes 0 and 120 becomes 100 before the value is mapped to units.
    percent = std::clamp(percent, 0, 100);
    for (BacklightDisplay& display : backlights.displays) {
        if (display.key != displayKey) continue;
        // Pre-increment, so the first change of the run gives 1 and 0 keeps meaning no change yet.
        display.lastChange = ++backlights.changes;
        holdByHand(backlights, display);
        // The latest asked wins over what waits for the monitors to be found.
        display.restoreAsked = false;
        display.carried.clear();
        // A display still being searched keeps the per cent, which onRead later hands to each
        // monitor.
        if (display.status == looking) display.askedPercent = percent;
        if (display.status != available) continue;
        bool anyLooking = false;
        for (BacklightMonitor& monitor : display.monitors) {
            monitor.restore = BacklightRestore::none;
            if (answers(monitor)) {
                // false marks an ordinary level, so sendSet keeps the monitor's original level
                // first; 50 % of maximum 100 gives 50 units.
                monitor.wanted = BacklightLevelAsked{backlightUnits(percent, monitor.maximum), false};
            } else if (monitor.status == looking) {
                monitor.wanted.reset();  // it gets the level asked once it is read
                anyLooking = true;
            }
        }
        // Kept only while some monitor is still unread, for settleAskedPercent to resolve once
        // none is being read.
        display.askedPercent = anyLooking ? std::optional<int>(percent) : std::nullopt;
        serve(backlights, display);
    }
}

void restoreBacklights(Backlights& backlights) {
    giveUpOnOverdueCalls(backlights);
    backlights.night.reset();
    // Taken by value, so the key stays valid while releaseFromNight works on the list it came
    // from.
    while (!backlights.takenByNight.empty()) {
        const BacklightTakenByNight taken = backlights.takenByNight.back();
        releaseFromNight(backlights, taken.displayKey, taken.monitor);
    }
    for (BacklightDisplay& display : backlights.displays) {
        display.lastChange = ++backlights.changes;
        // A restore supersedes any per-cent level waiting for unread monitors.
        display.askedPercent.reset();
        // Still being found, or not answering now: once its monitors are found.
        if (display.status != available) {
            // onFound replays the restore on every monitor once they are found, so carried levels
            // are dropped in its favour.
            display.restoreAsked = true;
            display.carried.clear();
            continue;
        }
        for (BacklightMonitor& monitor : display.monitors) askRestore(backlights, display, monitor);
        serve(backlights, display);
    }
}

void showNightBacklight(Backlights& backlights, NightBacklight night) {
    giveUpOnOverdueCalls(backlights);
    // share is clamped to 0..1000, so 1500 becomes 1000, the whole way to the night's level.
    night.percent = std::clamp(night.percent, 0, 100);
    night.share = std::clamp(night.share, 0, nightBacklightWholeWay);
    // At share 0 only a level kept from an earlier night is given back, and
    // such a level put the backlights in use at start.
    if (night.share > 0) useBacklights(backlights);
    // The night's level changed: every monitor is asked afresh.
    if (backlights.night && backlights.night->percent != night.percent) {
        // Clearing lastAsked makes followNight ask again, even of monitors already at the old
        // night's level.
        for (BacklightTakenByNight& taken : backlights.takenByNight) taken.lastAsked.reset();
    }
    backlights.night = night;
    for (BacklightDisplay& display : backlights.displays) {
        if (display.status != available) continue;
        bool asked = false;
        // followNight is on the left of ||, so it still runs for every monitor after asked becomes
        // true.
        for (BacklightMonitor& monitor : display.monitors) asked = followNight(backlights, display, monitor) || asked;
        // The schedule's level is newer than the settings dialog's: Cancel leaves it.
        if (asked) display.lastChange = ++backlights.changes;
        serve(backlights, display);
    }
}

void startBacklightPeriod(Backlights& backlights) {
    backlights.heldByHand.clear();
}

int nightBacklightShare(const Backlights& backlights) {
    return backlights.night ? backlights.night->share : 0;
}

void leaveBacklightsAlone(Backlights& backlights) {
    // takenByNight is left untouched, so the monitors' day levels stay recorded.
    backlights.night.reset();
}

void finishBacklightRestores(Backlights& backlights, unsigned milliseconds) {
    // Answers that came while the window was still there first.
    for (const BacklightAnswer& answer : takeBacklightAnswers()) take(backlights, answer);
    // Uses the plain wait, because by now the window is gone.
    waitForAnswers(backlights, monotonicMilliseconds() + milliseconds, restoreOnItsWay, waitForBacklightAnswers);
}

std::vector<BacklightRestored> awaitBacklightRestores(Backlights& backlights, unsigned milliseconds) {
    for (const BacklightAnswer& answer : takeBacklightAnswers()) take(backlights, answer);
    waitForAnswers(backlights, monotonicMilliseconds() + milliseconds, restoreOnItsWay,
                   waitForBacklightAnswersKeepingWindow);
    // The results are taken before the marks below are cleared, so monitors still asked count as
    // no answer.
    std::vector<BacklightRestored> results = restoreResults(backlights);
    // Said not to be back: nothing waits for them any more.
    for (BacklightDisplay& display : backlights.displays) {
        // Clearing the marks keeps restoreOnItsWay from holding a later close for them.
        display.restoreAsked = false;
        for (BacklightLevelCarried& carried : display.carried) carried.restore = BacklightRestore::none;
        for (BacklightMonitor& monitor : display.monitors) {
            if (monitor.restore == BacklightRestore::asked) monitor.restore = BacklightRestore::none;
        }
    }
    return results;
}

DisplayBacklight backlightOf(const Backlights& backlights, const std::string& displayKey) {
    auto found = std::find_if(backlights.displays.begin(), backlights.displays.end(),
                              [&](const BacklightDisplay& each) { return each.key == displayKey; });
    // An unknown key reads as noDdcCi at 0 %.
    if (found == backlights.displays.end()) return {noDdcCi, 0};
    // As it stands now, a call that took too long included.
    BacklightDisplay judged = *found;
    markOverdueCall(judged, monotonicMilliseconds());
    const BacklightDisplay* display = &judged;
    // A read that checks a set counts as a set still on its way.
    const bool setOnItsWay = judged.call.ticket != 0 && (judged.call.call == BacklightCall::set || judged.call.readsBack);
    const bool settling = setOnItsWay || judged.askedPercent || judged.restoreAsked || !judged.carried.empty() ||
                          std::any_of(judged.monitors.begin(), judged.monitors.end(),
                                      [](const BacklightMonitor& monitor) { return monitor.wanted.has_value(); });
    const auto seen = [&](BacklightStatus status, int percent) {
        return DisplayBacklight{status, percent, settling, judged.lastChange};
    };
    if (display->status != available) return seen(display->status, 0);
    const BacklightMonitor* shown = nullptr;
    for (const BacklightMonitor& monitor : display->monitors) {
        // The first available monitor decides; level 30 of maximum 60 shows 50 %.
        if (monitor.status == available) return seen(available, backlightPercent(monitor.level, monitor.maximum));
        // Otherwise a looking monitor is preferred, else the first monitor listed.
        if (!shown || (monitor.status == looking && shown->status != looking)) shown = &monitor;
    }
    // The display lists no monitors.
    if (!shown) return seen(noDdcCi, 0);
    // ignoresValue shows the level the monitor kept; every other status shows 0.
    return seen(shown->status, shown->status == ignoresValue ? backlightPercent(shown->level, shown->maximum) : 0);
}

std::vector<BacklightRestored> restoreBacklightsNow(unsigned milliseconds) {
    // Uses a fresh state, so nothing is carried over from earlier displays.
    Backlights backlights;
    // Only the monitors being put back are read.
    backlights.readsEveryMonitor = false;
    backlights.inUse = true;
    const std::uint64_t end = monotonicMilliseconds() + milliseconds;
    // true asks every display to restore once its monitors are found.
    startFinding(backlights, true);
    // Stops once no display has a call out, or at the deadline.
    waitForAnswers(backlights, end, anyOnItsWay, waitForBacklightAnswers);
    return restoreResults(backlights);
}
