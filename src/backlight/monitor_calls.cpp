#include "backlight/monitor_calls.h"

#include <algorithm>

#include "backlight/kept_levels.h"
#include "backlight/levels.h"
#include "backlight/night.h"
#include "integration/backlight_settings.h"
#include "platform/clock.h"

namespace {

using enum BacklightStatus;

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

}  // namespace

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

void askRestore(Backlights& backlights, const BacklightDisplay& display, BacklightMonitor& monitor) {
    releaseFromNight(backlights, display.key, monitor.index);
    if (monitor.status == noDdcCi || monitor.status == noAnswer) return;
    if (const std::optional<int> kept = keptOriginal(display.key, monitor.index)) {
        monitor.wanted = BacklightLevelAsked{*kept, true};
        monitor.restore = BacklightRestore::asked;
    }
}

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

bool restoreOnItsWay(const Backlights& backlights) {
    return std::any_of(backlights.displays.begin(), backlights.displays.end(), [](const BacklightDisplay& display) {
        return display.call.ticket != 0 &&
               (display.restoreAsked ||
                std::any_of(display.monitors.begin(), display.monitors.end(), [](const BacklightMonitor& monitor) {
                    return monitor.restore == BacklightRestore::asked;
                }));
    });
}

void waitForAnswers(Backlights& backlights, std::uint64_t end, bool (*waitsFor)(const Backlights&)) {
    while (waitsFor(backlights)) {
        const std::uint64_t now = monotonicMilliseconds();
        if (now >= end) break;
        for (const BacklightAnswer& answer : waitForBacklightAnswers(static_cast<unsigned>(end - now)))
            take(backlights, answer);
        giveUpOnOverdueCalls(backlights);
    }
}

