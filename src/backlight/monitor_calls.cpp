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

BacklightCallOnItsWay newCall(BacklightCall kind, int monitor = 0, BacklightLevelAsked asked = {}) {
    BacklightCallOnItsWay call;
    call.call = kind;
    call.monitor = monitor;
    call.asked = asked;
    return call;
}

// The call goes out; one tried again keeps the time of its first try.
void send(Backlights& backlights, BacklightDisplay& display, BacklightCallOnItsWay call) {
    call.ticket = backlights.nextTicket++;
    call.sentAt = monotonicMilliseconds();
    if (call.firstSentAt == 0) call.firstSentAt = call.sentAt;
    display.call = call;
    switch (call.call) {
    case BacklightCall::find: startBacklightFind(call.ticket, display.device); break;
    case BacklightCall::read: startBacklightRead(call.ticket, display.device, call.monitor); break;
    case BacklightCall::set: startBacklightSet(call.ticket, display.device, call.monitor, call.asked.level); break;
    }
}

void sendRead(Backlights& backlights, BacklightDisplay& display, std::size_t at) {
    display.nextMonitor = at + 1;
    send(backlights, display, newCall(BacklightCall::read, display.monitors[at].index));
}

void sendSet(Backlights& backlights, BacklightDisplay& display, std::size_t at) {
    BacklightMonitor& monitor = display.monitors[at];
    const BacklightLevelAsked asked = *monitor.wanted;
    monitor.wanted.reset();
    if (!asked.restoresOriginal) keepOriginal(backlights, display, monitor);
    monitor.levelJustRead = false;
    display.nextMonitor = at + 1;
    send(backlights, display, newCall(BacklightCall::set, monitor.index, asked));
}

BacklightStatus failureOf(const BacklightAnswer& answer) {
    return answer.outcome == BacklightOutcome::noAnswer ? noAnswer : noDdcCi;
}

// A level asked for the display's monitors not read yet is done with once
// none is being read; when none of them took it, whoever asked is told.
void settleAskedPercent(Backlights& backlights, BacklightDisplay& display) {
    if (!display.askedPercent || display.status == looking) return;
    const auto& monitors = display.monitors;
    const auto has = [&](BacklightStatus status) {
        return std::any_of(monitors.begin(), monitors.end(), [&](const BacklightMonitor& m) { return m.status == status; });
    };
    const bool found = display.status == available;
    if (found && has(looking)) return;
    if (!found || std::none_of(monitors.begin(), monitors.end(), answers)) {
        const BacklightStatus why = !found ? display.status : has(noAnswer) ? noAnswer : noDdcCi;
        backlights.asksNotKept.push_back({display.key, display.device.name, *display.askedPercent, why});
    }
    display.askedPercent.reset();
}

void onFound(Backlights& backlights, BacklightDisplay& display, const BacklightAnswer& answer) {
    if (answer.outcome == BacklightOutcome::answered && answer.monitors > 0) {
        display.status = available;
        display.monitors.clear();
        display.monitors.resize(static_cast<std::size_t>(answer.monitors));
        for (std::size_t index = 0; index < display.monitors.size(); ++index)
            display.monitors[index].index = static_cast<int>(index);
        for (const BacklightLevelCarried& carried : display.carried) {
            if (BacklightMonitor* monitor = monitorAt(display, carried.monitor)) {
                monitor->wanted = carried.asked;
                monitor->restore = carried.restore;
            }
        }
        display.carried.clear();
        if (display.restoreAsked) {
            for (BacklightMonitor& monitor : display.monitors) askRestore(backlights, display, monitor);
            display.restoreAsked = false;
            display.askedPercent.reset();
        }
    } else {
        display.status = failureOf(answer);
    }
}

void onRead(Backlights& backlights, BacklightDisplay& display, BacklightMonitor& monitor, const BacklightAnswer& answer) {
    if (answer.outcome == BacklightOutcome::answered && answer.maximum > 0) {
        monitor.status = available;
        monitor.maximum = answer.maximum;
        monitor.level = std::clamp(answer.level, 0, answer.maximum);
        monitor.levelJustRead = true;
        monitor.readFirst = false;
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
        // Fresh only for a change that goes out right after it.
        if (!monitor.wanted) monitor.levelJustRead = false;
    } else {
        monitor.status = failureOf(answer);
    }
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
            if (taken) forgetOriginal(backlights, display, monitor);
        }
        // Back at its day level, unless the night took it again meanwhile.
        if (asked.givesDayLevelBack && taken &&
            takenByNight(backlights, display.key, monitor.index) == backlights.takenByNight.end())
            writeDayBacklight(display.key, monitor.index, "");
    } else {
        monitor.status = failureOf(answer);
    }
}

// What was asked of a display and not done yet goes on after a display
// change: a level still to be sent, to the same monitor; a level for monitors
// not read yet; a restore only where one was pending. A set on its way has
// reached the monitor, or will: its answer is waited for no more, so one that
// puts a level back is asked once more, for the answer that says it is back.
void carryOver(const BacklightDisplay& earlier, BacklightDisplay& display) {
    display.lastChange = earlier.lastChange;
    display.askedPercent = earlier.askedPercent;
    display.restoreAsked = display.restoreAsked || earlier.restoreAsked;
    display.carried = earlier.carried;
    const BacklightCallOnItsWay& call = earlier.call;
    for (const BacklightMonitor& monitor : earlier.monitors) {
        std::optional<BacklightLevelAsked> pending = monitor.wanted;
        const bool restoreOnItsWay = call.ticket != 0 && call.monitor == monitor.index &&
                                     (call.call == BacklightCall::set || call.readsBack) && call.asked.restoresOriginal;
        if (!pending && restoreOnItsWay) pending = call.asked;
        if (pending) display.carried.push_back({monitor.index, *pending, monitor.restore});
    }
}

}  // namespace

void startFinding(Backlights& backlights, bool restoreAll) {
    std::vector<BacklightDisplay> before;
    before.swap(backlights.displays);
    for (const DisplayDevice& device : listDisplays()) {
        BacklightDisplay display;
        display.device = device;
        display.key = displayKeyOf(device);
        display.restoreAsked = restoreAll;
        for (const BacklightDisplay& earlier : before) {
            if (earlier.key == display.key) carryOver(earlier, display);
        }
        backlights.displays.push_back(std::move(display));
    }
    if (backlights.inUse) findMonitors(backlights);
}

void findMonitors(Backlights& backlights) {
    for (BacklightDisplay& display : backlights.displays) send(backlights, display, newCall(BacklightCall::find));
}

void askRestore(Backlights& backlights, const BacklightDisplay& display, BacklightMonitor& monitor) {
    releaseFromNight(backlights, display.key, monitor.index);
    monitor.restore = BacklightRestore::none;
    const std::optional<int> original = originalLevel(backlights, display, monitor);
    if (!original) return;
    // One that does not answer is not back: said so, and nothing is sent.
    monitor.restore = BacklightRestore::asked;
    if (monitor.status == noDdcCi || monitor.status == noAnswer) return;
    monitor.wanted = BacklightLevelAsked{*original, true};
}

void serve(Backlights& backlights, BacklightDisplay& display) {
    if (display.call.ticket != 0 || display.status != available) return;
    for (BacklightMonitor& monitor : display.monitors) {
        // A kept level beyond the monitor's own range is no level: it sends it nowhere.
        if (answers(monitor) && monitor.wanted && monitor.wanted->restoresOriginal &&
            monitor.wanted->level > monitor.maximum) {
            monitor.wanted.reset();
            monitor.restore = BacklightRestore::none;
        }
    }
    // A level read for the change waiting is followed by that change, before
    // anything else can move it.
    for (std::size_t at = 0; at < display.monitors.size(); ++at) {
        const BacklightMonitor& monitor = display.monitors[at];
        if (monitor.wanted && monitor.levelJustRead && answers(monitor)) return sendSet(backlights, display, at);
    }
    const std::size_t count = display.monitors.size();
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t at = (display.nextMonitor + step) % count;
        const BacklightMonitor& monitor = display.monitors[at];
        if (monitor.wanted && answers(monitor)) {
            // The program's first change of it: its own level is read first.
            if (!monitor.wanted->restoresOriginal && !originalLevel(backlights, display, monitor))
                return sendRead(backlights, display, at);
            return sendSet(backlights, display, at);
        }
        const bool unread = monitor.status == looking && (backlights.readsEveryMonitor || monitor.wanted);
        if (unread || (monitor.readFirst && answers(monitor))) return sendRead(backlights, display, at);
    }
}

void take(Backlights& backlights, const BacklightAnswer& answer) {
    auto found = std::find_if(backlights.displays.begin(), backlights.displays.end(), [&](const BacklightDisplay& each) {
        return answer.ticket != 0 && each.call.ticket == answer.ticket;
    });
    // One asked before a display change, or given up on: nothing waits for it.
    if (found == backlights.displays.end()) return;
    BacklightDisplay& display = *found;
    BacklightCallOnItsWay call = display.call;
    display.call = {};
    // DDC/CI drops messages: one lost is asked again until the time is up.
    const bool lost = answer.outcome == BacklightOutcome::noAnswer;
    const bool timeLeft = monotonicMilliseconds() - call.firstSentAt < backlightAnswerMilliseconds;
    BacklightMonitor* monitor = monitorAt(display, call.monitor);
    switch (call.call) {
    case BacklightCall::find:
        if (lost && timeLeft) return send(backlights, display, call);
        onFound(backlights, display, answer);
        break;
    case BacklightCall::read:
        if (!monitor) break;
        if (call.readsBack) {
            if (lost && monitor->wanted) break;  // a newer level goes instead
            if (lost && timeLeft) return send(backlights, display, call);
            BacklightAnswer readBack = answer;
            readBack.sent = call.sent;
            onSet(backlights, display, *monitor, readBack, call.asked);
            break;
        }
        if (lost && timeLeft) return send(backlights, display, call);
        onRead(backlights, display, *monitor, answer);
        break;
    case BacklightCall::set:
        if (!monitor) break;
        if (lost && monitor->wanted) break;  // a newer level goes instead of the one that failed
        if (lost && timeLeft) {
            // Taken, and only its read-back was lost: it is read back, not set again.
            if (answer.setTaken) {
                call.call = BacklightCall::read;
                call.readsBack = true;
                call.sent = answer.sent;
            }
            return send(backlights, display, call);
        }
        onSet(backlights, display, *monitor, answer, call.asked);
        break;
    }
    settleAskedPercent(backlights, display);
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
        if (!markOverdueCall(display, now)) continue;
        settleAskedPercent(backlights, display);
        serve(backlights, display);
    }
}

bool anyOnItsWay(const Backlights& backlights) {
    return std::any_of(backlights.displays.begin(), backlights.displays.end(),
                       [](const BacklightDisplay& display) { return display.call.ticket != 0; });
}

bool restoreOnItsWay(const Backlights& backlights) {
    const auto asked = [](const auto& each) { return each.restore == BacklightRestore::asked; };
    return std::any_of(backlights.displays.begin(), backlights.displays.end(), [&](const BacklightDisplay& display) {
        return display.call.ticket != 0 &&
               (display.restoreAsked || std::any_of(display.monitors.begin(), display.monitors.end(), asked) ||
                std::any_of(display.carried.begin(), display.carried.end(), asked));
    });
}

void waitForAnswers(Backlights& backlights, std::uint64_t end, bool (*waitsFor)(const Backlights&),
                    BacklightAnswersWait wait) {
    while (waitsFor(backlights)) {
        const std::uint64_t now = monotonicMilliseconds();
        if (now >= end) break;
        for (const BacklightAnswer& answer : wait(static_cast<unsigned>(end - now))) take(backlights, answer);
        giveUpOnOverdueCalls(backlights);
    }
}
