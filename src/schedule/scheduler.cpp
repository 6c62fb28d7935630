#include "schedule/scheduler.h"

#include <algorithm>

#include "controller/brightness.h"
#include "integration/schedule_settings.h"
#include "platform/toolkit.h"
#include "schedule/civil_time.h"

namespace {

constexpr std::int64_t longestTimerMilliseconds = 0x7FFFFFFF;

void stopTimerIfRunning(bool& running, int timer) {
    if (!running) return;
    stopTimer(timer);
    running = false;
}

void startTimerFor(bool& running, int timer, std::int64_t milliseconds) {
    startTimer(timer, static_cast<unsigned>(std::clamp<std::int64_t>(milliseconds, 1, longestTimerMilliseconds)));
    running = true;
}

int presetPosition(Period period) {
    return period == Period::night ? nightPosition : normalPosition;
}

// The presets themselves at their positions, so the end of a fade leaves the
// state its button sets; the slider's own path in between, step by step.
void showPosition(AdjustmentState& adjustment, DisplaySet& displays, int position) {
    if (position == nightPosition) {
        setNightMode(adjustment, displays);
    } else if (position == normalPosition) {
        setNormalMode(adjustment, displays);
    } else {
        setSliderPosition(Control::brightnessSlider, position);
        onBrightnessChanged(adjustment, displays);
    }
}

void forgetPeriod(ScheduleState& schedule) {
    schedule.acted.reset();
    schedule.heldByUser.reset();
    schedule.fade.reset();
}

// Whether the period a mark was made in still runs: the same period and no
// boundary since. Not judged by the period's start, which in a polar stretch
// is out of view: a hand change would end at the next midnight.
bool stillInForce(const PeriodMark& mark, const PeriodAt& now) {
    return now.period == mark.period && !(now.since && *now.since > mark.at);
}

// The extra dimming a period shows: the user's own level by day; at night the
// night's level, which never lightens what the user chose.
int periodDimming(const ScheduleState& schedule, const ExtraDimming& dimming, Period period) {
    if (period == Period::day) return dimming.storedLevel;
    return std::max(dimming.storedLevel, schedule.settings.nightDimming);
}

// The first time the schedule acts in a period: a fade when the period began
// less than the fade's time ago, from wherever the slider stands; else the
// preset at once.
void actOnPeriod(ScheduleState& schedule, AdjustmentState& adjustment, DisplaySet& displays, ExtraDimming& dimming, const PeriodAt& now,
                 std::int64_t at) {
    schedule.acted = PeriodMark{now.period, at};
    schedule.fade.reset();
    const int target = presetPosition(now.period);
    const int current = getSliderPosition(Control::brightnessSlider);
    const int targetDimming = periodDimming(schedule, dimming, now.period);
    const std::int64_t fadeLength = std::int64_t{schedule.settings.fadeMinutes} * millisecondsPerMinute;
    if (now.since && at < *now.since + fadeLength && current != target) {
        std::int64_t duration = fadeLength;
        if (now.next) duration = std::min(duration, *now.next - *now.since);
        schedule.fade = FadePlan{current, target, *now.since, duration};
        schedule.fadeDimmingFrom = dimming.level;
        schedule.fadeDimmingTo = targetDimming;
        return;
    }
    if (current != target) showPosition(adjustment, displays, target);
    // The period's level whatever the slider did, shown and never stored.
    showExtraDimming(dimming, targetDimming);
}

// The extra dimming along a fade, step by step with the slider.
int fadeDimming(const ScheduleState& schedule, int position) {
    const FadePlan& fade = *schedule.fade;
    if (fade.to == fade.from) return schedule.fadeDimmingTo;
    const int from = schedule.fadeDimmingFrom, to = schedule.fadeDimmingTo;
    const int span = fade.to - fade.from, done = position - fade.from;
    return from + ((to - from) * done * 2 + span) / (2 * span);
}

void followFade(ScheduleState& schedule, AdjustmentState& adjustment, DisplaySet& displays, ExtraDimming& dimming, std::int64_t at) {
    const int position = fadePosition(*schedule.fade, at);
    if (position != getSliderPosition(Control::brightnessSlider)) showPosition(adjustment, displays, position);
    if (std::optional<std::int64_t> next = nextFadeStep(*schedule.fade, at)) {
        showExtraDimming(dimming, fadeDimming(schedule, position));
        startTimerFor(schedule.fadeTimerRunning, fadeStepTimer, *next - at);
    } else {
        showExtraDimming(dimming, schedule.fadeDimmingTo);
        schedule.fade.reset();
        stopTimerIfRunning(schedule.fadeTimerRunning, fadeStepTimer);
    }
}

std::int64_t nextLocalMidnight(std::int64_t at) {
    return utcOfLocalTime(atMinute(addDays(dateOf(localTimeOf(at)), 1), 0));
}

// With no boundary in view (a polar stretch, or set times that leave no
// night) the schedule looks again at the next local midnight, when another
// date comes into view: the end of a polar stretch is acted on without a
// resume or a clock change to wake it.
void waitForBoundary(ScheduleState& schedule, const PeriodAt& now, std::int64_t at) {
    const std::int64_t wakeAt = now.next ? *now.next : nextLocalMidnight(at);
    startTimerFor(schedule.boundaryTimerRunning, boundaryTimer, wakeAt - at);
}

bool store(const ScheduleSettings& settings) {
    return writeStoredSchedule(storedFromSchedule(settings));
}

}  // namespace

void startSchedule(ScheduleState& schedule, AdjustmentState& adjustment, DisplaySet& displays, ExtraDimming& dimming) {
    schedule.settings = scheduleFromStored(readStoredSchedule());
    updateSchedule(schedule, adjustment, displays, dimming);
}

void updateSchedule(ScheduleState& schedule, AdjustmentState& adjustment, DisplaySet& displays, ExtraDimming& dimming) {
    if (!schedule.settings.enabled) {
        forgetPeriod(schedule);
        stopSchedule(schedule);
        return;
    }
    const std::int64_t at = utcMilliseconds();
    const PeriodAt now = periodAt(schedule.settings, at);
    if (schedule.heldByUser && stillInForce(*schedule.heldByUser, now)) {
        waitForBoundary(schedule, now, at);
        return;
    }
    schedule.heldByUser.reset();
    if (!schedule.acted || !stillInForce(*schedule.acted, now)) actOnPeriod(schedule, adjustment, displays, dimming, now, at);
    if (schedule.fade) {
        followFade(schedule, adjustment, displays, dimming, at);
    } else {
        stopTimerIfRunning(schedule.fadeTimerRunning, fadeStepTimer);
    }
    waitForBoundary(schedule, now, at);
}

void onScheduleTimer(ScheduleState& schedule, AdjustmentState& adjustment, DisplaySet& displays, ExtraDimming& dimming, int timer) {
    if (timer == boundaryTimer || timer == fadeStepTimer) updateSchedule(schedule, adjustment, displays, dimming);
}

void onUserAdjusted(ScheduleState& schedule) {
    if (!schedule.settings.enabled) return;
    const std::int64_t at = utcMilliseconds();
    const PeriodMark mark{periodAt(schedule.settings, at).period, at};
    schedule.heldByUser = mark;
    schedule.acted = mark;
    schedule.fade.reset();
    stopTimerIfRunning(schedule.fadeTimerRunning, fadeStepTimer);
}

bool changeScheduleSettings(ScheduleState& schedule, AdjustmentState& adjustment, DisplaySet& displays, ExtraDimming& dimming,
                            const ScheduleSettings& settings) {
    const bool saved = store(settings);
    if (settings != schedule.settings) {
        schedule.settings = settings;
        forgetPeriod(schedule);
    }
    updateSchedule(schedule, adjustment, displays, dimming);
    return saved;
}

bool setScheduleEnabled(ScheduleState& schedule, AdjustmentState& adjustment, DisplaySet& displays, ExtraDimming& dimming, bool enabled) {
    ScheduleSettings settings = schedule.settings;
    settings.enabled = enabled;
    // Switched on with settings that cannot work (the sun without a place): stays off.
    if (enabled && usesSun(settings) && (!settings.latitude || !settings.longitude)) settings.enabled = false;
    return changeScheduleSettings(schedule, adjustment, displays, dimming, settings) && settings.enabled == enabled;
}

ScheduleStatus scheduleStatus(const ScheduleState& schedule) {
    ScheduleStatus status;
    status.enabled = schedule.settings.enabled;
    if (!status.enabled) return status;
    const PeriodAt now = periodAt(schedule.settings, utcMilliseconds());
    status.period = now.period;
    if (now.next) status.nextBoundary = localTimeOf(*now.next);
    return status;
}

void stopSchedule(ScheduleState& schedule) {
    stopTimerIfRunning(schedule.boundaryTimerRunning, boundaryTimer);
    stopTimerIfRunning(schedule.fadeTimerRunning, fadeStepTimer);
}
