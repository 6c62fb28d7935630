// The fake's simulated monitors: each message takes the monitor's latency in
// fake-clock time, a display's messages run one after another, and after a
// set or a message that failed the next message to that monitor waits 50 ms,
// as the Win32 layer does. Answers come when the clock passes their time.
#include <algorithm>
#include <optional>
#include <utility>

#include "platform/backlight.h"
#include "shell/event_queue.h"
#include "tests/fake/fake.h"

void record(const std::string& entry);

namespace {

constexpr std::uint64_t quietAfterMessage = 50;

FakeDisplay* connectedDisplay(const DisplayDevice& device) {
    for (FakeDisplay& display : fake.displays) {
        if (display.connected && display.name == device.name) return &display;
    }
    return nullptr;
}

FakeBacklight* backlightOf(FakeDisplay* display, int monitor) {
    if (!display || monitor < 0 || static_cast<std::size_t>(monitor) >= display->backlights.size()) return nullptr;
    return &display->backlights[static_cast<std::size_t>(monitor)];
}

void answerAt(std::uint64_t due, const BacklightAnswer& answer) {
    if (due != backlightNever) fake.backlightAnswersOnTheirWay.emplace_back(due, answer);
}

// When the display's next message may start, for this monitor.
std::uint64_t startOfNext(const DisplayDevice& device, int monitor) {
    std::uint64_t start = std::max(fake.now, fake.backlightDisplayFreeAt[displayKeyOf(device)]);
    return std::max(start, fake.backlightQuietUntil[{displayKeyOf(device), monitor}]);
}

struct Message {
    std::uint64_t end;  // backlightNever for one that hangs
    bool answered;
};

// One message to the monitor from start: when it ends, and whether it was answered.
Message message(const DisplayDevice& device, int monitor, FakeBacklight& backlight, const char* what, int value,
                std::uint64_t start) {
    const std::uint64_t end = backlight.hangs || start == backlightNever ? backlightNever : start + backlight.latency;
    fake.backlightCalls.push_back({device.name, monitor, what, value, start, end});
    fake.backlightDisplayFreeAt[displayKeyOf(device)] = end;
    const bool dropped = backlight.dropsEvery > 0 && ++backlight.messages % backlight.dropsEvery == 0;
    const bool answered = backlight.answers && !dropped;
    if (!answered && end != backlightNever) fake.backlightQuietUntil[{displayKeyOf(device), monitor}] = end + quietAfterMessage;
    return {end, answered};
}

BacklightAnswer failed(int ticket, BacklightCall call, const FakeBacklight* backlight) {
    BacklightAnswer answer{ticket, call};
    answer.outcome = backlight && backlight->reachable ? BacklightOutcome::noAnswer : BacklightOutcome::unsupported;
    return answer;
}

void moveClockTo(std::uint64_t time) {
    if (time <= fake.now) return;
    fake.utcNow += static_cast<std::int64_t>(time - fake.now);
    fake.now = time;
}

bool takeAnswersDue() {
    bool any = false;
    auto& onTheirWay = fake.backlightAnswersOnTheirWay;
    std::stable_sort(onTheirWay.begin(), onTheirWay.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    while (!onTheirWay.empty() && onTheirWay.front().first <= fake.now) {
        fake.backlightAnswersCome.push_back(onTheirWay.front().second);
        onTheirWay.erase(onTheirWay.begin());
        any = true;
    }
    return any;
}

std::vector<BacklightAnswer> waitForAnswersDue(unsigned milliseconds) {
    const std::uint64_t deadline = fake.now + milliseconds;
    if (fake.backlightAnswersCome.empty()) {
        const std::optional<std::uint64_t> due = nextBacklightAnswerDue();
        moveClockTo(due && *due <= deadline ? *due : deadline);
    }
    takeAnswersDue();
    return takeBacklightAnswers();
}

}  // namespace

void startBacklightFind(int ticket, const DisplayDevice& device) {
    record("startBacklightFind(" + device.name + ")");
    FakeDisplay* display = connectedDisplay(device);
    const std::uint64_t start = startOfNext(device, -1);
    fake.backlightCalls.push_back({device.name, -1, "find", 0, start, start});
    BacklightAnswer answer{ticket, BacklightCall::find};
    const int count = display ? static_cast<int>(display->backlights.size()) : 0;
    answer.outcome = count > 0 ? BacklightOutcome::answered : BacklightOutcome::unsupported;
    answer.monitors = count;
    answerAt(start, answer);
}

void startBacklightRead(int ticket, const DisplayDevice& device, int monitor) {
    record("startBacklightRead(" + device.name + "," + std::to_string(monitor) + ")");
    FakeBacklight* backlight = backlightOf(connectedDisplay(device), monitor);
    if (!backlight || !backlight->reachable) {
        answerAt(startOfNext(device, monitor), failed(ticket, BacklightCall::read, backlight));
        return;
    }
    const Message get = message(device, monitor, *backlight, "get", 0, startOfNext(device, monitor));
    if (!get.answered) {
        answerAt(get.end, failed(ticket, BacklightCall::read, backlight));
        return;
    }
    BacklightAnswer answer{ticket, BacklightCall::read, BacklightOutcome::answered};
    answer.level = backlight->level;
    answer.maximum = backlight->maximum;
    answerAt(get.end, answer);
}

void startBacklightSet(int ticket, const DisplayDevice& device, int monitor, int level) {
    record("startBacklightSet(" + device.name + "," + std::to_string(monitor) + "," + std::to_string(level) + ")");
    FakeBacklight* backlight = backlightOf(connectedDisplay(device), monitor);
    if (!backlight || !backlight->reachable) {
        answerAt(startOfNext(device, monitor), failed(ticket, BacklightCall::set, backlight));
        return;
    }
    const Message set = message(device, monitor, *backlight, "set", level, startOfNext(device, monitor));
    if (set.end == backlightNever) return;
    fake.backlightQuietUntil[{displayKeyOf(device), monitor}] = set.end + quietAfterMessage;
    if (!set.answered) {
        answerAt(set.end, failed(ticket, BacklightCall::set, backlight));
        return;
    }
    if (!backlight->ignoresSets) backlight->level = std::clamp(level + backlight->setsOffBy, 0, backlight->maximum);
    // The read that checks it, once the monitor may be spoken to again.
    const Message readBack = message(device, monitor, *backlight, "get", 0, startOfNext(device, monitor));
    BacklightAnswer answer{ticket, BacklightCall::set, BacklightOutcome::answered};
    answer.sent = level;
    if (!readBack.answered) {
        answer.outcome = BacklightOutcome::noAnswer;
        answer.setTaken = true;
    } else {
        answer.level = backlight->level;
        answer.maximum = backlight->maximum;
    }
    answerAt(readBack.end, answer);
}

std::vector<BacklightAnswer> takeBacklightAnswers() {
    return std::exchange(fake.backlightAnswersCome, {});
}

// The caller's thread waits: the clock moves on, no timer fires.
std::vector<BacklightAnswer> waitForBacklightAnswers(unsigned milliseconds) {
    record("waitForBacklightAnswers(" + std::to_string(milliseconds) + ")");
    return waitForAnswersDue(milliseconds);
}

// Within a handler the same, but the window hears of them: the real one
// dispatches the message that tells it, and the event waits in the queue until
// the handler ends.
std::vector<BacklightAnswer> waitForBacklightAnswersKeepingWindow(unsigned milliseconds) {
    record("waitForBacklightAnswersKeepingWindow(" + std::to_string(milliseconds) + ")");
    std::vector<BacklightAnswer> answers = waitForAnswersDue(milliseconds);
    if (!answers.empty() && fake.mainWindowExists) raiseEvent(mainWindowSource, Event::backlightAnswered);
    return answers;
}

std::optional<std::uint64_t> nextBacklightAnswerDue() {
    const auto& onTheirWay = fake.backlightAnswersOnTheirWay;
    if (onTheirWay.empty()) return std::nullopt;
    return std::min_element(onTheirWay.begin(), onTheirWay.end(), [](const auto& a, const auto& b) {
               return a.first < b.first;
           })->first;
}

void deliverBacklightAnswersDue() {
    // Only a window hears of them; without one they wait to be waited for.
    if (takeAnswersDue() && fake.mainWindowExists) raiseEvent(mainWindowSource, Event::backlightAnswered);
}

std::vector<FakeBacklightCall> backlightCallsTo(const std::string& displayName, int monitor) {
    std::vector<FakeBacklightCall> calls;
    for (const FakeBacklightCall& call : fake.backlightCalls) {
        if (call.display == displayName && call.monitor == monitor) calls.push_back(call);
    }
    return calls;
}
