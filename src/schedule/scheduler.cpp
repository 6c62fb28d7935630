#include "schedule/scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

// The colour temperature a period shows: the night's, and none by day (the
// day is the Normal preset, which warms nothing).
int periodTemperature(const ScheduleState& schedule, Period period) {
    return period == Period::night ? schedule.settings.nightTemperature : neutralColourTemperature;
}

// How far a period takes the backlights to the night's level: all the way at
// night when the night has a level, none by day (each monitor's own level).
int periodBacklightShare(const ScheduleState& schedule, Period period) {
    return period == Period::night && schedule.settings.nightBacklight ? nightBacklightWholeWay : 0;
}

// The steps of a fade: one per slider step while the slider moves, the
// temperature and the dimming in step with it; with the slider already there,
// one per mired of the temperature. None when neither has anywhere to go.
std::int64_t fadeSteps(const ScreenLook& from, const ScreenLook& to) {
    if (from.position != to.position) return std::abs(to.position - from.position);
    if (from.temperature == to.temperature) return 0;
    const double mired = 1e6 / from.temperature - 1e6 / to.temperature;
    return std::max<std::int64_t>(1, std::llround(std::fabs(mired)));
}

// The screen at a step of the fade: the slider in whole steps, the dimming the
// same share of its way rounded to the nearest, the temperature evenly in mired.
ScreenLook lookAt(const ScheduleState& schedule, std::int64_t step) {
    const ScreenLook& from = schedule.fadeFrom;
    const ScreenLook& to = schedule.fadeTo;
    const std::int64_t steps = schedule.fade->to - schedule.fade->from;
    if (step >= steps) return to;
    const auto share = [&](int a, int b, bool rounded) {
        return a + static_cast<int>(((b - a) * step * 2 + (rounded ? steps : 0)) / (2 * steps));
    };
    return {share(from.position, to.position, false), share(from.dimming, to.dimming, true),
            colourTemperatureAtStep(from.temperature, to.temperature, step, steps),
            share(from.backlightShare, to.backlightShare, true)};
}

// The slider's position and the temperature, in one write where it can be:
// the temperature is taken by the slider's write. It is written alone when
// the slider stays, or when the slider passed the Normal preset on its way,
// which takes the warming away.
void showLook(AdjustmentState& adjustment, DisplaySet& displays, const ScreenLook& look) {
    const bool warmthChanges = look.temperature != displays.colourTemperature;
    const bool sliderMoves = look.position != getSliderPosition(Control::brightnessSlider);
    displays.colourTemperature = look.temperature;
    if (sliderMoves) showPosition(adjustment, displays, look.position);
    if ((warmthChanges && !sliderMoves) || displays.colourTemperature != look.temperature)
        applyColourTemperature(displays, look.temperature);
}

// The backlights' share of the way, asked only when it changed: the monitors
// are slow, and the latest asked wins anyway. With no night level the day's
// share is still said, so a monitor an earlier night took gets its own back.
void showBacklights(const ScheduleState& schedule, Backlights& backlights, int share) {
    const bool nightPeriod = !schedule.acted || schedule.acted->period == Period::night;
    const NightBacklight night{schedule.settings.nightBacklight.value_or(0), share, nightPeriod};
    if (backlights.night == night) return;
    showNightBacklight(backlights, night);
}

// The first time the schedule acts in a period: a fade when the period began
// less than the fade's time ago, from wherever the screen stands; else what
// the period asks for at once. Whether the screen is to change.
bool actOnPeriod(ScheduleState& schedule, AdjustmentState& adjustment, DisplaySet& displays, ExtraDimming& dimming, Backlights& backlights, const PeriodAt& now,
                 std::int64_t at) {
    schedule.acted = PeriodMark{now.period, at};
    schedule.fade.reset();
    // A backlight set by hand in the period before is the night's again.
    startBacklightPeriod(backlights);
    const ScreenLook target{presetPosition(now.period), periodDimming(schedule, dimming, now.period),
                            periodTemperature(schedule, now.period), periodBacklightShare(schedule, now.period)};
    const ScreenLook current{getSliderPosition(Control::brightnessSlider), dimming.level, displays.colourTemperature,
                             nightBacklightShare(backlights)};
    const std::int64_t steps = fadeSteps(current, target);
    const std::int64_t fadeLength = std::int64_t{schedule.settings.fadeMinutes} * millisecondsPerMinute;
    if (now.since && at < *now.since + fadeLength && steps > 0) {
        std::int64_t duration = fadeLength;
        if (now.next) duration = std::min(duration, *now.next - *now.since);
        schedule.fade = FadePlan{0, static_cast<int>(steps), *now.since, duration};
        schedule.fadeFrom = current;
        schedule.fadeTo = target;
        return true;
    }
    showLook(adjustment, displays, target);
    // The period's level whatever the slider did, shown and never stored.
    showExtraDimming(dimming, target.dimming);
    showBacklights(schedule, backlights, target.backlightShare);
    return steps > 0 || target.dimming != current.dimming || target.backlightShare != current.backlightShare;
}

void followFade(ScheduleState& schedule, AdjustmentState& adjustment, DisplaySet& displays, ExtraDimming& dimming, Backlights& backlights, std::int64_t at) {
    const ScreenLook look = lookAt(schedule, fadePosition(*schedule.fade, at));
    showLook(adjustment, displays, look);
    showExtraDimming(dimming, look.dimming);
    showBacklights(schedule, backlights, look.backlightShare);
    if (std::optional<std::int64_t> next = nextFadeStep(*schedule.fade, at)) {
        startTimerFor(schedule.fadeTimerRunning, fadeStepTimer, *next - at);
    } else {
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

void startSchedule(ScheduleState& schedule, AdjustmentState& adjustment, DisplaySet& displays, ExtraDimming& dimming, Backlights& backlights) {
    schedule.settings = scheduleFromStored(readStoredSchedule());
    updateSchedule(schedule, adjustment, displays, dimming, backlights);
}

std::optional<Period> updateSchedule(ScheduleState& schedule, AdjustmentState& adjustment, DisplaySet& displays, ExtraDimming& dimming, Backlights& backlights) {
    if (!schedule.settings.enabled) {
        forgetPeriod(schedule);
        stopSchedule(schedule);
        leaveBacklightsAlone(backlights);
        return std::nullopt;
    }
    const std::int64_t at = utcMilliseconds();
    const PeriodAt now = periodAt(schedule.settings, at);
    if (schedule.heldByUser && stillInForce(*schedule.heldByUser, now)) {
        waitForBoundary(schedule, now, at);
        return std::nullopt;
    }
    schedule.heldByUser.reset();
    bool changes = false;
    if (!schedule.acted || !stillInForce(*schedule.acted, now))
        changes = actOnPeriod(schedule, adjustment, displays, dimming, backlights, now, at);
    if (schedule.fade) {
        followFade(schedule, adjustment, displays, dimming, backlights, at);
    } else {
        stopTimerIfRunning(schedule.fadeTimerRunning, fadeStepTimer);
    }
    waitForBoundary(schedule, now, at);
    if (!changes) return std::nullopt;
    return now.period;
}

std::optional<Period> onScheduleTimer(ScheduleState& schedule, AdjustmentState& adjustment, DisplaySet& displays, ExtraDimming& dimming, Backlights& backlights, int timer) {
    if (timer != boundaryTimer && timer != fadeStepTimer) return std::nullopt;
    return updateSchedule(schedule, adjustment, displays, dimming, backlights);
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

bool changeScheduleSettings(ScheduleState& schedule, AdjustmentState& adjustment, DisplaySet& displays, ExtraDimming& dimming, Backlights& backlights,
                            const ScheduleSettings& settings) {
    const bool saved = store(settings);
    if (settings != schedule.settings) {
        schedule.settings = settings;
        forgetPeriod(schedule);
    }
    updateSchedule(schedule, adjustment, displays, dimming, backlights);
    return saved;
}

bool setScheduleEnabled(ScheduleState& schedule, AdjustmentState& adjustment, DisplaySet& displays, ExtraDimming& dimming, Backlights& backlights, bool enabled) {
    ScheduleSettings settings = schedule.settings;
    settings.enabled = enabled;
    // Switched on with settings that cannot work (the sun without a place): stays off.
    if (enabled && usesSun(settings) && (!settings.latitude || !settings.longitude)) settings.enabled = false;
    return changeScheduleSettings(schedule, adjustment, displays, dimming, backlights, settings) && settings.enabled == enabled;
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
