#pragma once
// Night on a schedule: at each boundary the screen fades to the Night preset,
// the night's extra dimming, the night's colour temperature and the night's
// backlight (the night's start) or back to the Normal preset, no warming, the
// user's own extra dimming and each monitor's own backlight (its end), unless
// the user has set it by hand since the period began. The extra dimming is only shown: the
// level stored is the user's (by hand, the dialog's OK, --dim), the day shows
// it, the night shows the larger of it and the night's own level, and nothing
// the schedule does by itself stores one. Everything is worked out again from
// the wall clock whenever it runs: timers come late after sleep.
#include <cstdint>
#include <optional>

#include "backlight/backlights.h"
#include "controller/adjustment_state.h"
#include "engine/displays.h"
#include "overlay/extra_dimming.h"
#include "platform/clock.h"
#include "schedule/fade.h"
#include "schedule/periods.h"
#include "schedule/schedule_settings.h"

// Its timers: one for the next boundary (with none in view, as in a polar
// stretch, for the next local midnight, to look again), one for the next step
// of a fade. The keeper has 11 and 12. A schedule that is off runs neither.
inline constexpr int boundaryTimer = 21;
inline constexpr int fadeStepTimer = 22;

// The brightness slider's positions of the two presets.
inline constexpr int normalPosition = 100;
inline constexpr int nightPosition = 70;

// A period as the schedule met it: which one, and a moment inside it. It is
// the period in force as long as the period is the same and no boundary has
// come since that moment (a polar stretch has no boundary in view for days).
struct PeriodMark {
    Period period = Period::day;
    std::int64_t at = 0;  // UTC ms
};

// What a fade takes the screen from and to.
struct ScreenLook {
    int position = normalPosition;  // the brightness slider's
    int dimming = 0;                // the extra dimming shown
    int temperature = neutralColourTemperature;  // the colour temperature, K
    int backlightShare = 0;  // how far the backlights are on their way to the night's (NightBacklight)
};

struct ScheduleState {
    ScheduleSettings settings;
    std::optional<PeriodMark> acted;       // the screen was set for this period
    std::optional<PeriodMark> heldByUser;  // set by hand in this period
    // A fade under way, counted in its steps: from 0 to its last. They are the
    // slider's steps when it moves, else the temperature's, one mired each.
    std::optional<FadePlan> fade;
    ScreenLook fadeFrom, fadeTo;
    bool boundaryTimerRunning = false;
    bool fadeTimerRunning = false;
};

// At start: the stored settings, and the screen straight to what the period
// asks for (or the point a fade has reached).
void startSchedule(ScheduleState& schedule, AdjustmentState& adjustment, DisplaySet& displays, ExtraDimming& dimming, Backlights& backlights);
// After a timer, a clock or time-zone change, a resume or an unlock. The
// period the screen begins to change for, when it acts on a period it had not
// acted on (a boundary passed) and that changes what the screen shows.
std::optional<Period> updateSchedule(ScheduleState& schedule, AdjustmentState& adjustment, DisplaySet& displays, ExtraDimming& dimming, Backlights& backlights);
// The same after one of its timers: the period a boundary began, if the screen changes for it.
std::optional<Period> onScheduleTimer(ScheduleState& schedule, AdjustmentState& adjustment, DisplaySet& displays, ExtraDimming& dimming, Backlights& backlights, int timer);

// Any change the user makes to the screen (slider, preset, hotkey, colour,
// the command line): the schedule leaves the screen alone until the period
// changes.
void onUserAdjusted(ScheduleState& schedule);

// New settings (from the dialog): stored, then in force at once. Whether they
// reached the file.
bool changeScheduleSettings(ScheduleState& schedule, AdjustmentState& adjustment, DisplaySet& displays, ExtraDimming& dimming, Backlights& backlights,
                            const ScheduleSettings& settings);
// Switches the schedule on or off, stored with the other settings as they stand.
bool setScheduleEnabled(ScheduleState& schedule, AdjustmentState& adjustment, DisplaySet& displays, ExtraDimming& dimming, Backlights& backlights, bool enabled);

// What a status report says of the schedule.
struct ScheduleStatus {
    bool enabled = false;
    Period period = Period::day;
    std::optional<LocalTime> nextBoundary;  // local time; none when off or when nothing changes
};
ScheduleStatus scheduleStatus(const ScheduleState& schedule);

// No timer runs from now on (the window is going).
void stopSchedule(ScheduleState& schedule);
