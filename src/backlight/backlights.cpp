#include "backlight/backlights.h"

#include <algorithm>

#include "backlight/kept_levels.h"
#include "backlight/monitor_calls.h"
#include "backlight/night.h"
#include "platform/clock.h"

namespace {
using enum BacklightStatus;
}  // namespace

void lookForBacklights(Backlights& backlights) {
    const bool restorePending = std::any_of(backlights.displays.begin(), backlights.displays.end(),
                                            [](const BacklightDisplay& display) {
        return display.restoreAsked ||
               std::any_of(display.monitors.begin(), display.monitors.end(), [](const BacklightMonitor& monitor) {
                   return monitor.restore == BacklightRestore::asked;
               });
    });
    startFinding(backlights, restorePending);
}

void onBacklightsAnswered(Backlights& backlights) {
    for (const BacklightAnswer& answer : takeBacklightAnswers()) take(backlights, answer);
    giveUpOnOverdueCalls(backlights);
}

void askBacklight(Backlights& backlights, const std::string& displayKey, int percent) {
    giveUpOnOverdueCalls(backlights);
    percent = std::clamp(percent, 0, 100);
    backlights.night.reset();
    for (BacklightDisplay& display : backlights.displays) {
        if (display.key != displayKey) continue;
        display.lastChange = ++backlights.changes;
        if (display.status == looking) display.askedPercent = percent;
        if (display.status != available) continue;
        bool anyLooking = false;
        for (BacklightMonitor& monitor : display.monitors) {
            releaseFromNight(backlights, display.key, monitor.index);
            if (answers(monitor)) {
                monitor.wanted = BacklightLevelAsked{backlightUnits(percent, monitor.maximum), false};
                monitor.restore = BacklightRestore::none;
            } else if (monitor.status == looking) {
                anyLooking = true;
            }
        }
        display.askedPercent = anyLooking ? std::optional<int>(percent) : std::nullopt;
        serve(backlights, display);
    }
}

void restoreBacklights(Backlights& backlights) {
    giveUpOnOverdueCalls(backlights);
    backlights.night.reset();
    while (!backlights.takenByNight.empty()) {
        const BacklightTakenByNight taken = backlights.takenByNight.back();
        releaseFromNight(backlights, taken.displayKey, taken.monitor);
    }
    for (BacklightDisplay& display : backlights.displays) {
        display.lastChange = ++backlights.changes;
        if (display.status == looking) display.restoreAsked = true;
        if (display.status != available) continue;
        display.askedPercent.reset();
        for (BacklightMonitor& monitor : display.monitors) askRestore(backlights, display, monitor);
        serve(backlights, display);
    }
}

void showNightBacklight(Backlights& backlights, NightBacklight night) {
    giveUpOnOverdueCalls(backlights);
    night.percent = std::clamp(night.percent, 0, 100);
    night.share = std::clamp(night.share, 0, nightBacklightWholeWay);
    // The night's level changed: every monitor is asked afresh.
    if (backlights.night && backlights.night->percent != night.percent) {
        for (BacklightTakenByNight& taken : backlights.takenByNight) taken.lastAsked.reset();
    }
    backlights.night = night;
    for (BacklightDisplay& display : backlights.displays) {
        if (display.status != available) continue;
        bool asked = false;
        for (BacklightMonitor& monitor : display.monitors) asked = followNight(backlights, display, monitor) || asked;
        // The schedule's level is newer than the settings dialog's: Cancel leaves it.
        if (asked) display.lastChange = ++backlights.changes;
        serve(backlights, display);
    }
}

int nightBacklightShare(const Backlights& backlights) {
    return backlights.night ? backlights.night->share : 0;
}

void leaveBacklightsAlone(Backlights& backlights) {
    backlights.night.reset();
}

void finishBacklightRestores(Backlights& backlights, unsigned milliseconds) {
    // Answers that came while the window was still there first.
    for (const BacklightAnswer& answer : takeBacklightAnswers()) take(backlights, answer);
    waitForAnswers(backlights, monotonicMilliseconds() + milliseconds, restoreOnItsWay);
}

DisplayBacklight backlightOf(const Backlights& backlights, const std::string& displayKey) {
    auto found = std::find_if(backlights.displays.begin(), backlights.displays.end(),
                              [&](const BacklightDisplay& each) { return each.key == displayKey; });
    if (found == backlights.displays.end()) return {noDdcCi, 0};
    // As it stands now, a call that took too long included.
    BacklightDisplay judged = *found;
    markOverdueCall(judged, monotonicMilliseconds());
    const BacklightDisplay* display = &judged;
    const bool setOnItsWay = judged.call.ticket != 0 && judged.call.call == BacklightCall::set;
    const bool settling = setOnItsWay || judged.askedPercent || judged.restoreAsked ||
                          std::any_of(judged.monitors.begin(), judged.monitors.end(),
                                      [](const BacklightMonitor& monitor) { return monitor.wanted.has_value(); });
    const auto seen = [&](BacklightStatus status, int percent) {
        return DisplayBacklight{status, percent, settling, judged.lastChange};
    };
    if (display->status != available) return seen(display->status, 0);
    const BacklightMonitor* shown = nullptr;
    for (const BacklightMonitor& monitor : display->monitors) {
        if (monitor.status == available) return seen(available, backlightPercent(monitor.level, monitor.maximum));
        if (!shown || (monitor.status == looking && shown->status != looking)) shown = &monitor;
    }
    if (!shown) return seen(noDdcCi, 0);
    return seen(shown->status, shown->status == ignoresValue ? backlightPercent(shown->level, shown->maximum) : 0);
}

std::vector<BacklightRestored> restoreBacklightsNow(unsigned milliseconds) {
    Backlights backlights;
    backlights.readsEveryMonitor = false;
    const std::uint64_t end = monotonicMilliseconds() + milliseconds;
    startFinding(backlights, true);
    waitForAnswers(backlights, end, anyOnItsWay);
    using Result = BacklightRestored::Result;
    std::vector<BacklightRestored> restored;
    for (const BacklightDisplay& display : backlights.displays) {
        if (display.status != available) {
            // Its monitors were never counted: the first stands for them.
            if (keptOriginal(display.key, 0)) restored.push_back({display.device.name, 0, Result::noAnswer});
            continue;
        }
        for (const BacklightMonitor& monitor : display.monitors) {
            switch (monitor.restore) {
            case BacklightRestore::none: break;
            case BacklightRestore::asked: restored.push_back({display.device.name, monitor.index, Result::noAnswer}); break;
            case BacklightRestore::done: restored.push_back({display.device.name, monitor.index, Result::restored}); break;
            case BacklightRestore::notTaken: restored.push_back({display.device.name, monitor.index, Result::notTaken}); break;
            }
        }
    }
    return restored;
}
