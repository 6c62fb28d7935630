// Night on a schedule, against the fake clock and time zone: what start,
// boundaries, fades, the user's own changes, sleep, clock changes and locks do
// to the slider and the display, and which timers run.
#include <gtest/gtest.h>

#include "command_line/record.h"
#include "controller/brightness.h"
#include "integration/schedule_settings.h"
#include "integration/settings.h"
#include "overlay/extra_dimming.h"
#include "platform/settings_file.h"
#include "platform/system.h"
#include "schedule/scheduler.h"
#include "shell/event_queue.h"
#include "shell/layout.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

namespace {

using enum Control;

// Clock amounts are in milliseconds, the unit of advanceClock, sleepFor, timer intervals and
// fake.utcNow.
constexpr std::int64_t second = 1000;
constexpr std::int64_t minute = 60 * second;
constexpr std::int64_t hour = 60 * minute;

// Builds a local time on the day most tests run on, with seconds defaulting to zero.
LocalTime june10(int h, int m, int s = 0) {
    return {2024, 6, 10, h, m, s};
}

int slider() {
    return fake.sliderPositions[indexOf(brightnessSlider)];
}

// The positions the program gave the brightness slider, in order.
std::vector<int> sliderMoves() {
    std::vector<int> moves;
    const std::string prefix = "setSliderPosition(brightnessSlider,";
    for (const std::string& entry : fake.log) {
        // rfind at position 0 is a starts-with test; stoi reads the number and stops at the
        // closing parenthesis.
        if (entry.rfind(prefix, 0) == 0) moves.push_back(std::stoi(entry.substr(prefix.size())));
    }
    return moves;
}

// A stopped timer has no entry in fake.timers.
bool timerRunning(int timer) {
    return fake.timers.count(timer) == 1;
}

// Scans the whole log, so a timer started and later stopped still counts.
bool timerEverStarted(int timer) {
    const std::string start = "startTimer(" + std::to_string(timer) + ",";
    for (const std::string& entry : fake.log) {
        if (entry.rfind(start, 0) == 0) return true;
    }
    return false;
}

// The Night preset's ramp, -15 on every channel, which puts the red slider at 35.
GammaRamp nightRamp() {
    return rampForOffsets(-15, -15, -15);
}

class Schedule : public ::testing::Test {
protected:
    void SetUp() override { resetFake(); }

    // Night from 22:00 to 06:00, stored before the program starts.
    static void storeSchedule(const char* nightStarts = "22:00", const char* normalReturns = "06:00",
                              const char* fadeMinutes = "20") {
        // The two empty fields take latitude and longitude in the polar tests. The last field,
        // left empty here, is the night's extra dimming level.
        writeStoredSchedule({"Yes", nightStarts, normalReturns, "", "", fadeMinutes, ""});
    }
    static void startAt(const LocalTime& local) {
        // The clock is set before the window loads because the schedule works out the period
        // during loading.
        setLocalTime(local);
        loadMainWindow(mainWindowLayout, raiseEvent);
    }
    static void event(Event which, int argument = 0) { raiseEvent(mainWindowSource, which, argument); }
};

// 23:00 is inside the night, so the slider jumps once to 70 with no fade steps. The boundary timer
// aims 7 hours ahead at 06:00.
TEST_F(Schedule, AtStartInTheNightGoesStraightToNight) {
    storeSchedule();
    startAt(june10(23, 0));

    EXPECT_EQ(sliderMoves(), std::vector<int>{70});
    EXPECT_EQ(fake.display().ramp, nightRamp());
    EXPECT_EQ(fake.texts[indexOf(brightnessGroup)], "亮度整体调节 [亮度:-30]");
    EXPECT_FALSE(timerRunning(fadeStepTimer));
    ASSERT_TRUE(timerRunning(boundaryTimer));
    EXPECT_EQ(fake.timers[boundaryTimer].interval, 7 * hour);  // until 06:00
}

TEST_F(Schedule, AtStartInTheDayLeavesTheScreenAsItIs) {
    storeSchedule();
    startAt(june10(12, 0));

    EXPECT_TRUE(sliderMoves().empty());
    EXPECT_TRUE(fake.display().writes.empty());
    EXPECT_EQ(fake.timers[boundaryTimer].interval, 10 * hour);
}

// A 20-minute fade has 30 steps of 40 seconds. At 22:05, 300 seconds in, 7 whole steps have
// passed, so the slider is at 100 - 7 = 93. Fifteen more minutes reach 22:20, the end of the fade
// at 70.
TEST_F(Schedule, AtStartInsideAFadeGoesToTheFadesPointAndGoesOn) {
    storeSchedule();
    startAt(june10(22, 5));  // a quarter of the way: 7 of 30 steps

    EXPECT_EQ(slider(), 93);
    EXPECT_EQ(sliderMoves(), std::vector<int>{93});
    ASSERT_TRUE(timerRunning(fadeStepTimer));
    advanceClock(15 * minute);
    EXPECT_EQ(slider(), 70);
    EXPECT_EQ(fake.display().ramp, nightRamp());
    EXPECT_FALSE(timerRunning(fadeStepTimer));
}

TEST_F(Schedule, ABoundaryFadesOneStepAtATimeEvenlyToNight) {
    storeSchedule();
    startAt(june10(21, 59));
    fake.log.clear();

    // Steps one simulated second at a time and records each slider change with its time in seconds
    // past 22:00.
    std::vector<std::pair<std::int64_t, int>> changes;  // seconds after 22:00, position
    const std::int64_t boundary = utcOfLocalTime(june10(22, 0));
    int last = slider();
    for (int s = 0; s < 25 * 60; ++s) {
        advanceClock(second);
        if (fake.timers.count(fadeStepTimer)) {
            EXPECT_GE(fake.timers[fadeStepTimer].interval, 1000u);
        }
        if (slider() != last) {
            last = slider();
            changes.emplace_back((fake.utcNow - boundary) / second, last);
        }
    }
    // 1200 seconds over 30 steps puts change i at 40(i+1) seconds and position 99 - i, ending at
    // 70 after 1200 seconds.
    ASSERT_EQ(changes.size(), 30u);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].first, 40 * static_cast<std::int64_t>(i + 1)) << i;
        EXPECT_EQ(changes[i].second, 99 - static_cast<int>(i)) << i;
    }
    // The end is the Night preset itself, with the window following.
    EXPECT_EQ(fake.display().ramp, nightRamp());
    EXPECT_EQ(fake.texts[indexOf(brightnessGroup)], "亮度整体调节 [亮度:-30]");
    EXPECT_EQ(fake.texts[indexOf(colourGroup)], "颜色调节[R:-15,G:-15,B:-15]");
    EXPECT_EQ(fake.sliderPositions[indexOf(redSlider)], 35);
    EXPECT_FALSE(timerRunning(fadeStepTimer));
    // The loop ends at 22:24, which is 7 h 36 min before 06:00.
    EXPECT_EQ(fake.timers[boundaryTimer].due - fake.now, static_cast<std::uint64_t>(7 * hour + 36 * minute));
}

TEST_F(Schedule, AMorningBoundaryFadesBackToNormal) {
    // A 1-minute fade: at 06:02 the morning fade from 06:00 is over.
    storeSchedule("22:00", "06:00", "1");
    startAt(june10(5, 59));
    ASSERT_EQ(slider(), 70);
    advanceClock(3 * minute);
    EXPECT_EQ(slider(), 100);
    EXPECT_EQ(fake.display().ramp, identityRamp());
    EXPECT_EQ(fake.sliderPositions[indexOf(redSlider)], 50);  // the Normal button's own state
    EXPECT_GT(sliderMoves().size(), 2u) << "through intermediate positions";
}

struct ManualChange {
    const char* name;
    std::function<void()> act;
};

// Makes gtest print the parameter by its name instead of its raw bytes.
void PrintTo(const ManualChange& change, std::ostream* out) {
    *out << change.name;
}

class UserWins : public Schedule, public ::testing::WithParamInterface<ManualChange> {};

// During a fade and during a period alike the user's change holds until the
// next boundary, where the schedule acts again.
TEST_P(UserWins, AManualChangeHoldsUntilTheNextBoundary) {
    storeSchedule();
    startAt(june10(22, 5));
    ASSERT_TRUE(timerRunning(fadeStepTimer));

    GetParam().act();
    const int chosen = slider();
    const GammaRamp shown = fake.display().ramp;
    EXPECT_FALSE(timerRunning(fadeStepTimer));

    // 22:05 plus 7 h 54 min is one minute before the morning boundary.
    advanceClock(7 * hour + 54 * minute);  // 05:59
    EXPECT_EQ(slider(), chosen);
    EXPECT_EQ(fake.display().ramp, shown);

    // Resume, unlock and clock changes within the period do not undo it either.
    event(Event::displaysWoke);
    event(Event::sessionChanged, static_cast<int>(SessionChange::unlocked));
    event(Event::timeChanged);
    EXPECT_EQ(slider(), chosen);

    // 05:59 plus 25 minutes is 06:24, after the 20-minute morning fade.
    advanceClock(25 * minute);  // past 06:20: the schedule's morning fade
    EXPECT_EQ(slider(), 100);
    EXPECT_EQ(fake.display().ramp, identityRamp());
}

// The last argument names each instance after its name field.
INSTANTIATE_TEST_SUITE_P(, UserWins, ::testing::Values(
    ManualChange{"BrightnessSlider", [] { userMovesSlider(brightnessSlider, 120); }},
    ManualChange{"NormalButton", [] { userClicks(normalButton); }},
    ManualChange{"GameHotkey", [] { userPressesHotkey(modifierAlt, 0x7A); }},
    ManualChange{"ColourSlider", [] { userMovesSlider(redSlider, 60); }},
    ManualChange{"LoadColour", [] { userClicks(loadColourButton); }},
    ManualChange{"CommandLine", [] {
        // Calls onUserAdjusted on the schedule and then setGameMode on the program state directly,
        // with no window control involved.
        ProgramState& s = programState();
        onUserAdjusted(s.schedule);
        setGameMode(s.adjustment, s.displays);
    }}), [](const auto& info) { return std::string(info.param.name); });

struct Catch {
    const char* name;
    Event event;
    int argument;
};

void PrintTo(const Catch& c, std::ostream* out) {
    *out << c.name;
}

class CatchesUp : public Schedule, public ::testing::WithParamInterface<Catch> {};

// Timers do not fire in sleep; resume, unlock and a clock change work the
// period out from the wall clock.
TEST_P(CatchesUp, AfterSleepGoesStraightToTheNewPeriod) {
    storeSchedule();
    startAt(june10(21, 0));
    sleepFor(3 * hour);  // 00:00: the whole fade passed while asleep
    event(GetParam().event, GetParam().argument);

    EXPECT_EQ(sliderMoves(), std::vector<int>{70}) << "no fade from a stale state";
    EXPECT_EQ(fake.display().ramp, nightRamp());
    EXPECT_EQ(fake.timers[boundaryTimer].interval, 6 * hour);
}

// 22:15 is 900 seconds into the fade. That is 22 whole 40-second steps, giving 100 - 22 = 78, and
// the fade continues from there.
TEST_P(CatchesUp, InsideAFadeGoesToItsPoint) {
    storeSchedule();
    startAt(june10(21, 50));
    sleepFor(25 * minute);  // 22:15: three quarters of the way
    event(GetParam().event, GetParam().argument);

    EXPECT_EQ(sliderMoves(), std::vector<int>{78});
    EXPECT_TRUE(timerRunning(fadeStepTimer));
}

INSTANTIATE_TEST_SUITE_P(, CatchesUp, ::testing::Values(
    Catch{"Resume", Event::displaysWoke, 0},
    Catch{"Unlock", Event::sessionChanged, static_cast<int>(SessionChange::unlocked)},
    Catch{"ClockChange", Event::timeChanged, 0}), [](const auto& info) { return std::string(info.param.name); });

// Setting the clock back to noon makes it day again, 10 hours before 22:00. Back at 23:00,
// switching the zone makes it 17:00 locally, so day again with 5 hours to go.
TEST_F(Schedule, AClockSetBackOrAnotherTimeZoneBringsTheDayBack) {
    storeSchedule();
    startAt(june10(23, 0));
    ASSERT_EQ(slider(), 70);

    setLocalTime(june10(12, 0));
    event(Event::timeChanged);
    EXPECT_EQ(slider(), 100);
    EXPECT_EQ(fake.display().ramp, identityRamp());
    EXPECT_EQ(fake.timers[boundaryTimer].interval, 10 * hour);

    setLocalTime(june10(23, 0));
    event(Event::timeChanged);
    ASSERT_EQ(slider(), 70);
    fake.timeZone = centralEuropeanTime();  // 23:00 in China is 17:00 in Berlin
    event(Event::timeChanged);
    EXPECT_EQ(slider(), 100);
    EXPECT_EQ(fake.timers[boundaryTimer].interval, 5 * hour);
}

// While locked, the fade still takes the slider to 70 but writes no ramp. Unlocking writes the
// night ramp.
TEST_F(Schedule, WhileLockedTheFadeWritesNothingAndUnlockCatchesUp) {
    storeSchedule();
    startAt(june10(21, 59));
    event(Event::sessionChanged, static_cast<int>(SessionChange::locked));
    fake.display().writes.clear();

    advanceClock(25 * minute);
    EXPECT_TRUE(fake.display().writes.empty());
    EXPECT_EQ(slider(), 70);

    event(Event::sessionChanged, static_cast<int>(SessionChange::unlocked));
    EXPECT_EQ(fake.display().ramp, nightRamp());
}

// With no stored schedule, a whole day starts neither timer.
TEST_F(Schedule, OffCostsNothing) {
    startAt(june10(21, 59));  // nothing stored: off
    advanceClock(24 * hour);
    EXPECT_FALSE(timerEverStarted(boundaryTimer));
    EXPECT_FALSE(timerEverStarted(fadeStepTimer));
    EXPECT_TRUE(sliderMoves().empty());
}

// Switching off mid-fade stores "No" but keeps the times and leaves the slider where the fade had
// it. Switching on again at 23:05 goes straight to night.
TEST_F(Schedule, SwitchingOffAndOnIsStoredAndStopsOrStartsIt) {
    storeSchedule();
    startAt(june10(22, 5));
    ProgramState& s = programState();

    EXPECT_TRUE(setScheduleEnabled(s.schedule, s.adjustment, s.displays, s.extraDimming, s.backlights, false));
    EXPECT_EQ(readStoredSchedule().enabled, "No");
    EXPECT_EQ(readStoredSchedule().nightStarts, "22:00");
    EXPECT_FALSE(timerRunning(boundaryTimer));
    EXPECT_FALSE(timerRunning(fadeStepTimer));
    const int left = slider();
    advanceClock(hour);
    EXPECT_EQ(slider(), left);

    EXPECT_TRUE(setScheduleEnabled(s.schedule, s.adjustment, s.displays, s.extraDimming, s.backlights, true));
    EXPECT_EQ(readStoredSchedule().enabled, "Yes");
    EXPECT_EQ(slider(), 70);
    EXPECT_TRUE(timerRunning(boundaryTimer));
}

// The next boundary is reported in local time, as 06:00 the following morning.
TEST_F(Schedule, StatusTellsPeriodAndTheNextBoundarysLocalTime) {
    storeSchedule();
    startAt(june10(23, 0));
    ScheduleStatus status = scheduleStatus(programState().schedule);
    EXPECT_TRUE(status.enabled);
    EXPECT_EQ(status.period, Period::night);
    ASSERT_TRUE(status.nextBoundary);
    EXPECT_EQ(*status.nextBoundary, (LocalTime{2024, 6, 11, 6, 0, 0}));

    ProgramState& s = programState();
    setScheduleEnabled(s.schedule, s.adjustment, s.displays, s.extraDimming, s.backlights, false);
    status = scheduleStatus(s.schedule);
    EXPECT_FALSE(status.enabled);
    EXPECT_FALSE(status.nextBoundary);
}

TEST_F(Schedule, TheNightsExtraDimmingFadesWithTheBrightnessAndGoesInTheMorning) {
    // A 30-minute fade with a night dimming level of 60.
    writeStoredSchedule({"Yes", "22:00", "06:00", "", "", "30", "60"});
    const auto stored = [] { return iniRead(settingsPath(), "Extra dimming", "Level"); };
    startAt(june10(21, 59));

    // 22:15 is halfway through. The level follows the slider at 2 per position: the 30 positions
    // from 100 to 70 span 60 levels.
    advanceClock(minute + 15 * minute);  // halfway through the fade
    ASSERT_GT(slider(), 70);
    ASSERT_LT(slider(), 100);
    EXPECT_EQ(programState().extraDimming.level, (100 - slider()) * 2) << "in step with the slider";

    advanceClock(15 * minute);
    EXPECT_EQ(slider(), 70);
    EXPECT_EQ(programState().extraDimming.level, 60);
    ASSERT_FALSE(fake.overlays.empty());
    EXPECT_EQ(fake.overlays[0].alpha, overlayAlpha(60));

    // 06:30 is past the 30-minute morning fade. The overlay goes, and no level was ever written
    // under Extra dimming.
    advanceClock(8 * hour);  // 06:30: the morning's fade is over
    EXPECT_EQ(slider(), 100);
    EXPECT_EQ(programState().extraDimming.level, 0);
    EXPECT_TRUE(fake.overlays.empty());
    EXPECT_EQ(stored(), "") << "the night's level is never stored as the user's";
}

struct UsersLevel {
    const char* name;
    int nightDimming;
    int atNight;  // with the user's level of 40
};

void PrintTo(const UsersLevel& row, std::ostream* out) {
    *out << row.name;
}

class KeepsTheUsersLevel : public Schedule, public ::testing::WithParamInterface<UsersLevel> {};

// The user's own extra dimming (by hand, by the dialog's OK, by --dim) is
// what the day shows; the night shows its own level only where that is
// darker; nothing the schedule does by itself stores a level.
TEST_P(KeepsTheUsersLevel, ByDayAtStartAtScheduleOnAndAfterTheNight) {
    // The schedule is stored off with no fade, and the user's level is 40. The night shows the
    // larger of the user's level and the row's night level, giving 60, 40 and 40.
    const UsersLevel& row = GetParam();
    const auto stored = [] { return iniRead(settingsPath(), "Extra dimming", "Level"); };
    const auto shown = [] { return programState().extraDimming.level; };
    writeStoredSchedule({"No", "22:00", "06:00", "", "", "0", std::to_string(row.nightDimming)});
    writeExtraDimmingLevel(40);
    startAt(june10(12, 0));
    ASSERT_EQ(shown(), 40);

    ASSERT_TRUE(commandArrives(encodeRequest({CommandKind::schedule, {1, 0, 0}})));  // --schedule on, by day
    EXPECT_EQ(shown(), 40);
    EXPECT_EQ(stored(), "40");

    advanceClock(10 * hour);  // 22:00
    EXPECT_EQ(slider(), 70);
    EXPECT_EQ(shown(), row.atNight);
    EXPECT_EQ(stored(), "40");
    // A restart by day shows the user's 40, not the night's level.
    resetProgramForNextRun();  // shut down in the night, started again the next day
    startAt({2024, 6, 11, 12, 0, 0});
    EXPECT_EQ(shown(), 40);
    EXPECT_EQ(stored(), "40");

    // 12:00 plus 10 hours and then 8 h 1 min is 06:01 the next morning.
    advanceClock(10 * hour);  // 22:00, and on into the morning
    advanceClock(8 * hour + minute);
    EXPECT_EQ(slider(), 100);
    EXPECT_EQ(shown(), 40);
    EXPECT_EQ(stored(), "40");
    ASSERT_FALSE(fake.overlays.empty());
    EXPECT_EQ(fake.overlays[0].alpha, overlayAlpha(40));
}

INSTANTIATE_TEST_SUITE_P(, KeepsTheUsersLevel, ::testing::Values(
    UsersLevel{"DarkerNight", 60, 60},
    UsersLevel{"LighterNight", 20, 40},
    UsersLevel{"NoNightLevel", 0, 40}), [](const auto& info) { return std::string(info.param.name); });

TEST_F(Schedule, ALevelSetByHandInTheNightIsTheOneTheDayReturnsTo) {
    writeStoredSchedule({"Yes", "22:00", "06:00", "", "", "0", "60"});
    startAt(june10(23, 0));
    ASSERT_EQ(programState().extraDimming.level, 60);

    // The command's 25 holds through the night and is stored. The next evening shows the night's
    // 60 again while 25 stays stored.
    ASSERT_TRUE(commandArrives(encodeRequest({CommandKind::dim, {25, 0, 0}})));  // --dim 25
    EXPECT_EQ(programState().extraDimming.level, 25) << "the user's choice holds through the night";
    advanceClock(3 * hour);
    EXPECT_EQ(programState().extraDimming.level, 25);

    advanceClock(4 * hour);  // 06:00
    EXPECT_EQ(programState().extraDimming.level, 25);
    EXPECT_EQ(iniRead(settingsPath(), "Extra dimming", "Level"), "25");
    advanceClock(16 * hour);  // the next night: the night's level again, the user's kept
    EXPECT_EQ(programState().extraDimming.level, 60);
    EXPECT_EQ(iniRead(settingsPath(), "Extra dimming", "Level"), "25");
}

// Polar places: Tromsø (69.65 N, 18.96 E) by sunset and sunrise in the
// Central European zone. The midnight sun runs from 2024-05-18 to 07-24
// (05-17's sunset is at 00:40 on 05-18, 07-25's at 00:23 on 07-26); the polar
// night from 2024-11-27 to 2025-01-14.
class PolarSchedule : public Schedule {
protected:
    // Each polar test uses the Central European zone and runs from sunset to sunrise at the stored
    // latitude and longitude, with a 20-minute fade.
    void SetUp() override {
        Schedule::SetUp();
        fake.timeZone = centralEuropeanTime();
        writeStoredSchedule({"Yes", "sunset", "sunrise", "69.65", "18.96", "20", ""});
    }
};

TEST_F(PolarSchedule, TheMidnightSunIsDayThroughAndItsEndIsActedOnWithNoOtherEvent) {
    startAt({2024, 5, 17, 12, 0, 0});
    const std::int64_t firstSunsetAfter = utcOfLocalTime({2024, 7, 26, 0, 23, 0});
    std::size_t boundaryTimers = 0;
    // Steps hourly until an hour before the first sunset after the midnight sun, checking each
    // hour and counting the timer starts logged.
    while (fake.utcNow < firstSunsetAfter - hour) {
        fake.log.clear();
        advanceClock(hour);
        ASSERT_EQ(slider(), 100) << "Night at " << localTimeOf(fake.utcNow).month << "-" << localTimeOf(fake.utcNow).day
                                 << " " << localTimeOf(fake.utcNow).hour << ":00";
        ASSERT_TRUE(timerRunning(boundaryTimer)) << "the schedule keeps looking at the clock";
        for (const std::string& entry : fake.log) boundaryTimers += entry.rfind("startTimer(21,", 0) == 0;
    }
    // Over about seventy days this allows roughly one start a day.
    EXPECT_LE(boundaryTimers, 72u) << "one timer a day from 05-17 to 07-26, nothing more";

    // Past the sunset and its 20-minute fade, before the sunrise at 01:18.
    advanceClock(static_cast<std::uint64_t>(firstSunsetAfter + 25 * minute - fake.utcNow));
    EXPECT_EQ(slider(), 70);
    EXPECT_EQ(fake.display().ramp, nightRamp());
}

TEST_F(PolarSchedule, AHandChangeInThePolarNightHoldsPastMidnightUntilThePolarNightEnds) {
    // Noon in the polar night is night. The Normal click must then hold through three midnights.
    startAt({2024, 12, 10, 12, 0, 0});
    ASSERT_EQ(slider(), 70);
    userClicks(normalButton);

    advanceClock(3 * 24 * hour);  // three midnights, then an unlock and a clock change
    event(Event::sessionChanged, static_cast<int>(SessionChange::unlocked));
    event(Event::timeChanged);
    EXPECT_EQ(slider(), 100);
    EXPECT_EQ(fake.display().ramp, identityRamp());

    // The polar night ends at 2025-01-15's sunrise (11:24); its sunset (12:23)
    // is the schedule's again.
    advanceClock(static_cast<std::uint64_t>(utcOfLocalTime({2025, 1, 15, 18, 0, 0}) - fake.utcNow));
    EXPECT_EQ(slider(), 70);
    EXPECT_EQ(fake.display().ramp, nightRamp());
}

}  // namespace
