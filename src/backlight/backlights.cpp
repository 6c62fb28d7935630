#include "backlight/backlights.h"

#include <algorithm>

#include "integration/backlight_settings.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"

namespace {

using enum BacklightStatus;

// A level kept in Save.ini: plain decimal digits, no more than a VCP value
// holds. Anything else is no level at all: a damaged entry must never send a
// monitor to 0.
std::optional<int> keptLevel(const std::string& text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    int level = 0;
    for (char digit : text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        level = level * 10 + (digit - '0');
    }
    if (level > 0xFFFF) return std::nullopt;
    return level;
}

std::optional<int> keptOriginal(const std::string& displayKey, int monitor) {
    return keptLevel(readOriginalBacklight(displayKey, monitor));
}

std::optional<int> keptDayLevel(const std::string& displayKey, int monitor) {
    return keptLevel(readDayBacklight(displayKey, monitor));
}

std::vector<BacklightTakenByNight>::iterator takenByNight(Backlights& backlights, const std::string& displayKey,
                                                          int monitor) {
    return std::find_if(backlights.takenByNight.begin(), backlights.takenByNight.end(),
                        [&](const BacklightTakenByNight& taken) {
                            return taken.displayKey == displayKey && taken.monitor == monitor;
                        });
}

// The night lets go of a monitor: a change by hand, or the way back to its
// own level, decides it from now on.
void releaseFromNight(Backlights& backlights, const std::string& displayKey, int monitor) {
    const auto taken = takenByNight(backlights, displayKey, monitor);
    if (taken != backlights.takenByNight.end()) backlights.takenByNight.erase(taken);
    if (!readDayBacklight(displayKey, monitor).empty()) writeDayBacklight(displayKey, monitor, "");
}

// It answered last time it was asked: it takes calls.
bool answers(const BacklightMonitor& monitor) {
    return monitor.status == available || monitor.status == ignoresValue;
}

BacklightMonitor* monitorAt(BacklightDisplay& display, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= display.monitors.size()) return nullptr;
    return &display.monitors[static_cast<std::size_t>(index)];
}

void send(Backlights& backlights, BacklightDisplay& display, BacklightCall call, int monitor,
          BacklightLevelAsked asked = {}, int attempt = 1) {
    BacklightCallOnItsWay& onItsWay = display.call;
    onItsWay = {backlights.nextTicket++, call, monitor, asked, monotonicMilliseconds(), attempt};
    switch (call) {
    case BacklightCall::find: startBacklightFind(onItsWay.ticket, display.device); break;
    case BacklightCall::read: startBacklightRead(onItsWay.ticket, display.device, monitor); break;
    case BacklightCall::set: startBacklightSet(onItsWay.ticket, display.device, monitor, asked.level); break;
    }
}

// Before the program's first change of a monitor, its own level goes to
// Save.ini, unless one is kept there already: after a kill that one is the
// monitor's own, and the level shown now is the program's.
void keepOriginal(const BacklightDisplay& display, BacklightMonitor& monitor) {
    if (monitor.originalKept) return;
    if (keptOriginal(display.key, monitor.index)) {
        monitor.originalKept = true;
        return;
    }
    monitor.originalKept = writeOriginalBacklight(display.key, monitor.index, std::to_string(monitor.level));
    if (!monitor.originalKept) logNotice("the backlight's own level could not be kept in Save.ini: " + display.device.name);
}

void askRestore(Backlights& backlights, const BacklightDisplay& display, BacklightMonitor& monitor) {
    releaseFromNight(backlights, display.key, monitor.index);
    if (monitor.status == noDdcCi || monitor.status == noAnswer) return;
    if (const std::optional<int> kept = keptOriginal(display.key, monitor.index)) {
        monitor.wanted = BacklightLevelAsked{*kept, true};
        monitor.restore = BacklightRestore::asked;
    }
}

// The display's next call, when none is on its way: a level waiting, else a
// monitor not read yet, taking the monitors in turn.
void serve(Backlights& backlights, BacklightDisplay& display) {
    if (display.call.ticket != 0 || display.status != available) return;
    const std::size_t count = display.monitors.size();
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t at = (display.nextMonitor + step) % count;
        BacklightMonitor& monitor = display.monitors[at];
        // Its own level needs no read first: the set's read-back tells.
        const bool canSet = answers(monitor) || (monitor.status == looking && monitor.wanted &&
                                                 monitor.wanted->restoresOriginal);
        if (monitor.wanted && canSet) {
            const BacklightLevelAsked asked = *monitor.wanted;
            monitor.wanted.reset();
            if (!asked.restoresOriginal) keepOriginal(display, monitor);
            display.nextMonitor = at + 1;
            send(backlights, display, BacklightCall::set, monitor.index, asked);
            return;
        }
        if (monitor.status == looking && backlights.readsEveryMonitor) {
            display.nextMonitor = at + 1;
            send(backlights, display, BacklightCall::read, monitor.index);
            return;
        }
    }
}

// The level a monitor's share of the night's way comes to, rounded.
int nightLevel(int dayLevel, int nightLevelUnits, int share) {
    const int way = nightLevelUnits - dayLevel;
    const int half = nightBacklightWholeWay / 2;
    return dayLevel + (way * share + (way < 0 ? -half : half)) / nightBacklightWholeWay;
}

// What the night asks of one monitor that answers, when it asks anything;
// whether it asked.
bool followNight(Backlights& backlights, const BacklightDisplay& display, BacklightMonitor& monitor) {
    if (!backlights.night || !answers(monitor)) return false;
    const NightBacklight night = *backlights.night;
    auto taken = takenByNight(backlights, display.key, monitor.index);
    if (taken == backlights.takenByNight.end()) {
        // Taken by an earlier run's night that could not give it back (closed or
        // killed at night): the level it showed then is its own, not this one.
        std::optional<int> dayLevel = keptDayLevel(display.key, monitor.index);
        if (!dayLevel && night.share == 0) return false;  // the day asks nothing of a monitor the night never took
        if (!dayLevel) {
            dayLevel = monitor.level;
            if (!writeDayBacklight(display.key, monitor.index, std::to_string(*dayLevel)))
                logNotice("the backlight's level by day could not be kept in Save.ini: " + display.device.name);
        }
        backlights.takenByNight.push_back({display.key, monitor.index, std::min(*dayLevel, monitor.maximum), {}});
        taken = backlights.takenByNight.end() - 1;
    }
    if (night.share == 0) {
        // Its own level back; the record of it goes once it reads back.
        const std::optional<int> original = keptOriginal(display.key, monitor.index);
        monitor.wanted = BacklightLevelAsked{taken->dayLevel, original == taken->dayLevel, true};
        monitor.restore = BacklightRestore::none;
        backlights.takenByNight.erase(taken);
        return true;
    }
    const int level =
        nightLevel(taken->dayLevel, backlightUnits(night.percent, monitor.maximum), night.share);
    // Already there (left so by an earlier run's night): nothing to send.
    if (!taken->lastAsked && !monitor.wanted && monitor.level == level) taken->lastAsked = level;
    if (taken->lastAsked == level) return false;
    taken->lastAsked = level;
    monitor.wanted = BacklightLevelAsked{level, false, false};
    monitor.restore = BacklightRestore::none;
    return true;
}

void onFound(Backlights& backlights, BacklightDisplay& display, const BacklightAnswer& answer) {
    if (answer.outcome == BacklightOutcome::answered && answer.monitors > 0) {
        display.status = available;
        display.monitors.clear();
        display.monitors.resize(static_cast<std::size_t>(answer.monitors));
        for (std::size_t index = 0; index < display.monitors.size(); ++index)
            display.monitors[index].index = static_cast<int>(index);
        if (display.restoreAsked) {
            for (BacklightMonitor& monitor : display.monitors) askRestore(backlights, display, monitor);
            display.restoreAsked = false;
            display.askedPercent.reset();
        }
    } else {
        display.status = answer.outcome == BacklightOutcome::noAnswer ? noAnswer : noDdcCi;
    }
}

void onRead(Backlights& backlights, BacklightDisplay& display, BacklightMonitor& monitor, const BacklightAnswer& answer) {
    if (answer.outcome == BacklightOutcome::answered && answer.maximum > 0) {
        monitor.status = available;
        monitor.maximum = answer.maximum;
        monitor.level = std::clamp(answer.level, 0, answer.maximum);
        // Read again after a display change: a monitor that lost the night's
        // level (switched off and on) is asked for it again.
        const auto taken = takenByNight(backlights, display.key, monitor.index);
        if (taken != backlights.takenByNight.end() && taken->lastAsked &&
            !sameBacklightLevel(monitor.level, *taken->lastAsked))
            taken->lastAsked.reset();
        if (display.askedPercent && !monitor.wanted)
            monitor.wanted = BacklightLevelAsked{backlightUnits(*display.askedPercent, monitor.maximum), false};
        else if (!monitor.wanted)
            followNight(backlights, display, monitor);
    } else {
        monitor.status = answer.outcome == BacklightOutcome::noAnswer ? noAnswer : noDdcCi;
    }
    const bool anyLooking = std::any_of(display.monitors.begin(), display.monitors.end(),
                                        [](const BacklightMonitor& each) { return each.status == looking; });
    if (!anyLooking) display.askedPercent.reset();
}

void onSet(Backlights& backlights, const BacklightDisplay& display, BacklightMonitor& monitor,
           const BacklightAnswer& answer, const BacklightLevelAsked& asked) {
    if (answer.outcome == BacklightOutcome::answered && answer.maximum > 0) {
        monitor.maximum = answer.maximum;
        monitor.level = std::clamp(answer.level, 0, answer.maximum);
        const bool taken = sameBacklightLevel(answer.level, answer.sent);
        monitor.status = taken ? available : ignoresValue;
        if (asked.restoresOriginal) {
            monitor.restore = taken ? BacklightRestore::done : BacklightRestore::notTaken;
            // Back at its own level: the next change is a first change again.
            if (taken && writeOriginalBacklight(display.key, monitor.index, "")) monitor.originalKept = false;
        }
        // Back at its day level, unless the night took it again meanwhile.
        if (asked.givesDayLevelBack && taken &&
            takenByNight(backlights, display.key, monitor.index) == backlights.takenByNight.end())
            writeDayBacklight(display.key, monitor.index, "");
    } else {
        monitor.status = answer.outcome == BacklightOutcome::noAnswer ? noAnswer : noDdcCi;
    }
}

void take(Backlights& backlights, const BacklightAnswer& answer) {
    auto found = std::find_if(backlights.displays.begin(), backlights.displays.end(), [&](const BacklightDisplay& each) {
        return answer.ticket != 0 && each.call.ticket == answer.ticket;
    });
    // One asked before a display change, or given up on: nothing waits for it.
    if (found == backlights.displays.end()) return;
    BacklightDisplay& display = *found;
    const BacklightCallOnItsWay call = display.call;
    display.call = {};
    const bool tryAgain = answer.outcome == BacklightOutcome::noAnswer && call.attempt < backlightAttempts;
    BacklightMonitor* monitor = monitorAt(display, call.monitor);
    switch (call.call) {
    case BacklightCall::find:
        if (tryAgain) {
            send(backlights, display, BacklightCall::find, 0, {}, call.attempt + 1);
            return;
        }
        onFound(backlights, display, answer);
        break;
    case BacklightCall::read:
        if (!monitor) break;
        if (tryAgain) {
            send(backlights, display, BacklightCall::read, call.monitor, {}, call.attempt + 1);
            return;
        }
        onRead(backlights, display, *monitor, answer);
        break;
    case BacklightCall::set:
        if (!monitor) break;
        // A newer level waiting goes instead of the one that failed.
        if (tryAgain && !monitor->wanted) {
            send(backlights, display, BacklightCall::set, call.monitor, call.asked, call.attempt + 1);
            return;
        }
        if (!tryAgain) onSet(backlights, display, *monitor, answer, call.asked);
        break;
    }
    serve(backlights, display);
}

// A call that took too long marks what it asked about as not answering; its
// answer, should it still come, is not waited for. Judged whenever the
// backlight is used or looked at, so no timer runs for it.
bool markOverdueCall(BacklightDisplay& display, std::uint64_t now) {
    if (display.call.ticket == 0 || now - display.call.sentAt < backlightAnswerMilliseconds) return false;
    const BacklightCallOnItsWay call = display.call;
    display.call = {};
    if (call.call == BacklightCall::find) {
        display.status = noAnswer;
    } else if (BacklightMonitor* monitor = monitorAt(display, call.monitor)) {
        monitor->status = noAnswer;
        monitor->wanted.reset();
    }
    return true;
}

// The display's next call goes out: the platform runs it after the one that
// hangs, if ever.
void giveUpOnOverdueCalls(Backlights& backlights) {
    const std::uint64_t now = monotonicMilliseconds();
    for (BacklightDisplay& display : backlights.displays) {
        if (markOverdueCall(display, now)) serve(backlights, display);
    }
}

bool anyOnItsWay(const Backlights& backlights) {
    return std::any_of(backlights.displays.begin(), backlights.displays.end(),
                       [](const BacklightDisplay& display) { return display.call.ticket != 0; });
}

// A level on its way back to a monitor's own, or to be once its monitors are found.
bool restoreOnItsWay(const Backlights& backlights) {
    return std::any_of(backlights.displays.begin(), backlights.displays.end(), [](const BacklightDisplay& display) {
        return display.call.ticket != 0 &&
               (display.restoreAsked ||
                std::any_of(display.monitors.begin(), display.monitors.end(), [](const BacklightMonitor& monitor) {
                    return monitor.restore == BacklightRestore::asked;
                }));
    });
}

// The answers as they come, without a window, until nothing is on its way
// that the caller waits for, or its time is up.
void waitForAnswers(Backlights& backlights, std::uint64_t end, bool (*waitsFor)(const Backlights&)) {
    while (waitsFor(backlights)) {
        const std::uint64_t now = monotonicMilliseconds();
        if (now >= end) break;
        for (const BacklightAnswer& answer : waitForBacklightAnswers(static_cast<unsigned>(end - now)))
            take(backlights, answer);
        giveUpOnOverdueCalls(backlights);
    }
}

void startFinding(Backlights& backlights, bool restoreAsked) {
    std::vector<BacklightDisplay> before;
    before.swap(backlights.displays);
    for (const DisplayDevice& device : listDisplays()) {
        BacklightDisplay display;
        display.device = device;
        display.key = displayKeyOf(device);
        display.restoreAsked = restoreAsked;
        // Whether anyone changed it since is still known after a display change.
        for (const BacklightDisplay& earlier : before) {
            if (earlier.key == display.key) display.lastChange = earlier.lastChange;
        }
        backlights.displays.push_back(std::move(display));
    }
    for (BacklightDisplay& display : backlights.displays) send(backlights, display, BacklightCall::find, 0);
}

}  // namespace

int backlightUnits(int percent, int maximum) {
    percent = std::clamp(percent, 0, 100);
    return (percent * maximum + 50) / 100;
}

int backlightPercent(int level, int maximum) {
    if (maximum <= 0) return 0;
    return std::clamp((level * 100 + maximum / 2) / maximum, 0, 100);
}

bool sameBacklightLevel(int shown, int sent) {
    return shown >= sent - 1 && shown <= sent + 1;
}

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
