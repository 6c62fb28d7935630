// The schedule's night takes each monitor to the night's level in step with
// the brightness fade and gives it its own level back by day, also after a
// close, a kill or a display change at night; the [Schedule] key.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "integration/schedule_settings.h"
#include "integration/settings.h"
#include "platform/system.h"
#include "schedule/scheduler.h"
#include "shell/tray.h"
#include "tests/unit/backlight_fixtures.h"

namespace {

using enum Control;

int slider() {
    return fake.sliderPositions[indexOf(brightnessSlider)];
}

// The night's backlight: night from 22:00 to 06:00.

void storeSchedule(const char* nightBacklight, const char* fadeMinutes = "20") {
    writeStoredSchedule({"Yes", "22:00", "06:00", "", "", fadeMinutes, "", "", nightBacklight});
}

// The level a monitor shows at a step of a 30-step fade from its own level to
// the night's: the way gone, rounded, half a unit counting as a whole.
int levelAtStep(int from, int to, int step) {
    const long gone = std::lround(std::abs(to - from) * step / 30.0);
    return static_cast<int>(to < from ? from - gone : from + gone);
}

TEST_F(BacklightProgram, TheNightTakesEveryMonitorTheSameShareOfItsOwnWayAtEachStepAndTheMorningBack) {
    storeSchedule("30");
    monitor(0, 0).level = 80;
    fake.display(0).backlights.push_back({.level = 35});  // a second monitor of the same display
    addSecondDisplay({.level = 60, .maximum = 80});      // 30 % of its range is 24
    startAt(21, 59);
    ASSERT_TRUE(setsTo(0, 0).empty()) << "nothing by day";

    int steps = 0;
    for (int s = 0; s < 25 * 60 && slider() != 70; ++s) {
        const int before = slider();
        advanceClock(second);
        if (slider() == before) continue;
        advanceClock(200);  // the sets of the step, their 50 ms and their read-backs
        const int step = 100 - slider();
        ++steps;
        ASSERT_EQ(monitor(0, 0).level, levelAtStep(80, 30, step)) << step;
        ASSERT_EQ(monitor(0, 1).level, levelAtStep(35, 30, step)) << step;
        ASSERT_EQ(monitor(1).level, levelAtStep(60, 24, step)) << step;
    }
    EXPECT_EQ(steps, 30);
    EXPECT_EQ(setsTo(0, 0).size(), 30u) << "one set per step where the level moves";
    EXPECT_EQ(setsTo(0, 1), (std::vector<int>{34, 33, 32, 31, 30})) << "none where it stays";
    EXPECT_EQ(keptByDay(0, 0), "80");
    EXPECT_EQ(keptByDay(1), "60");
    EXPECT_EQ(keptOriginal(0, 0), "80") << "and the level from before the program's first change";

    advanceClock(8 * hour);  // 06:20: the morning's fade is over
    EXPECT_EQ(monitor(0, 0).level, 80);
    EXPECT_EQ(monitor(0, 1).level, 35);
    EXPECT_EQ(monitor(1).level, 60);
    const std::vector<int> sets = setsTo(0, 0);
    const std::vector<int> morning(sets.begin() + 30, sets.end());
    EXPECT_EQ(morning.size(), 30u) << "the morning goes back in steps too";
    EXPECT_TRUE(std::is_sorted(morning.begin(), morning.end()));
    for (std::size_t display : {0u, 1u}) {
        EXPECT_EQ(keptByDay(display), "") << display;
        EXPECT_EQ(keptOriginal(display), "") << display << ": each back at its own level";
    }
}

TEST_F(BacklightProgram, AtStartInTheNightEachMonitorGoesThereInOneSet) {
    storeSchedule("30");
    monitor().level = 40;
    monitor().maximum = 50;
    startAt(23, 0);
    EXPECT_EQ(setsTo(), std::vector<int>{15});
    EXPECT_EQ(keptByDay(), "40") << "in the monitor's own units";
}

// Closed or killed at night, the monitor stays at the night's level; the
// level kept by day is its own, whenever the program starts again.
TEST_F(BacklightProgram, AfterARunEndedAtNightTheMonitorsOwnLevelStillComesBackInTheMorning) {
    const struct {
        bool closed;
        int restartHour;
    } cases[] = {{true, 23}, {false, 23}, {true, 12}, {false, 12}};
    for (const auto& c : cases) {
        SetUp();
        storeSchedule("30", "0");
        monitor().level = 70;
        startAt(23, 0);
        ASSERT_EQ(monitor().level, 30);
        if (c.closed) exitApplication();
        resetProgramForNextRun();
        const std::string context = std::string(c.closed ? "closed" : "killed") + ", restarted at " +
                                    std::to_string(c.restartHour);

        setLocalTime({2024, 6, c.restartHour == 23 ? 10 : 11, c.restartHour, 30, 0});
        start();
        advanceClock(100);
        if (c.restartHour == 23) {
            EXPECT_TRUE(setsTo().empty()) << context << ": already at the night's level";
            advanceClock(7 * hour);  // 06:30
        }
        EXPECT_EQ(monitor().level, 70) << context << ": its own level, not the night's it showed at start";
        EXPECT_EQ(setsTo(), std::vector<int>{70}) << context;
        EXPECT_EQ(keptByDay(), "") << context;
        EXPECT_EQ(keptOriginal(), "") << context;
    }
}

TEST_F(BacklightProgram, NormalAtNightHoldsUntilTheMorningAndTheNextNightTakesItAgain) {
    storeSchedule("30");
    monitor().level = 70;
    startAt(23, 0);
    ASSERT_EQ(monitor().level, 30);

    userPressesHotkey(modifierAlt, 0x78);
    advanceClock(100);
    EXPECT_EQ(monitor().level, 70);
    EXPECT_EQ(keptByDay(), "") << "the night has let go of it";
    raiseEvent(mainWindowSource, Event::displaysChanged);  // a monitor read again during the hold
    advanceClock(8 * hour);  // 07:00
    EXPECT_EQ(setsTo(), (std::vector<int>{30, 70})) << "neither the hold nor the morning asks anything";

    advanceClock(15 * hour + 30 * minute);  // 22:30, the next night
    EXPECT_EQ(monitor().level, 30);
}

TEST_F(BacklightProgram, ADisplayChangeAtNightKeepsEachMonitorsOwnLevelForTheMorning) {
    storeSchedule("30");
    monitor().level = 70;
    startAt(23, 0);
    ASSERT_EQ(monitor().level, 30);

    raiseEvent(mainWindowSource, Event::displaysChanged);
    advanceClock(100);
    EXPECT_EQ(setsTo(), std::vector<int>{30}) << "still at the night's level: nothing sent";

    monitor().level = 100;  // switched off and on: its own default again
    raiseEvent(mainWindowSource, Event::displaysChanged);
    advanceClock(100);
    EXPECT_EQ(monitor().level, 30) << "the night's level again";

    advanceClock(8 * hour);
    EXPECT_EQ(monitor().level, 70) << "the level from before the night, not the one read at the change";
}

TEST_F(BacklightProgram, AnotherNightLevelTakesEffectAtOnceAndNoneGivesEachMonitorItsOwnBack) {
    storeSchedule("30", "0");
    monitor().level = 70;
    startAt(23, 0);
    ASSERT_EQ(monitor().level, 30);
    ProgramState& s = programState();
    ScheduleSettings settings = s.schedule.settings;

    settings.nightBacklight = 50;
    changeScheduleSettings(s.schedule, s.adjustment, s.displays, s.extraDimming, s.backlights, settings);
    advanceClock(100);
    EXPECT_EQ(monitor().level, 50);

    settings.nightBacklight.reset();
    changeScheduleSettings(s.schedule, s.adjustment, s.displays, s.extraDimming, s.backlights, settings);
    advanceClock(100);
    EXPECT_EQ(monitor().level, 70);
    EXPECT_EQ(keptByDay(), "");
}

TEST_F(BacklightProgram, WithoutANightLevelNoBacklightIsSetDayOrNight) {
    storeSchedule("");
    monitor().level = 70;
    startAt(21, 59);
    advanceClock(24 * hour);
    EXPECT_EQ(slider(), 100) << "a whole night and day went by";
    EXPECT_TRUE(setsTo().empty());
    EXPECT_EQ(keptByDay(), "");
}

TEST_F(BacklightProgram, ASilentMonitorAtNightHoldsUpNoOther) {
    storeSchedule("30", "0");
    monitor().answers = false;
    addSecondDisplay({.level = 70});
    startAt(23, 0);
    advanceClock(second);
    EXPECT_EQ(monitor(1).level, 30);
    advanceClock(backlightAnswerMilliseconds);
    EXPECT_EQ(backlightOf(backlights(), key(0)).status, BacklightStatus::noAnswer);
    EXPECT_EQ(keptByDay(0), "") << "nothing taken from a monitor that never answered";
}

// The user turns the monitor down with its buttons hours after the program
// read it at start: the night's day level and the level kept from before the
// first change come from a read just before that change, and go back.
TEST_F(BacklightProgram, TheNightAndTheFirstChangeTakeTheLevelTheMonitorShowsThen) {
    struct Case {
        const char* what;
        std::function<void()> change, back;
    };
    const Case cases[] = {
        {"the night", [] { advanceClock(7 * hour); },  // 22:00
         [] { advanceClock(8 * hour); }},              // 06:00
        {"by hand", [] { ASSERT_EQ(hand(backlightCommand(1, 30))->exitCode, exitDone); },
         [] { userPressesHotkey(modifierAlt, 0x78); }},
    };
    for (const Case& c : cases) {
        SetUp();
        storeSchedule("30", "0");
        monitor().level = 70;
        startAt(15, 0);
        advanceClock(minute);
        monitor().level = 40;  // its own buttons

        c.change();
        advanceClock(100);
        EXPECT_EQ(monitor().level, 30) << c.what;
        EXPECT_EQ(keptOriginal(), "40") << c.what;
        if (std::string(c.what) == "the night") {
            EXPECT_EQ(keptByDay(), "40");
        }
        c.back();
        advanceClock(100);
        EXPECT_EQ(monitor().level, 40) << c.what << ": back to the level it had, not the one read at start";
    }
}

// A backlight set by hand during the night's fade is a change by hand: the
// night lets go of that display's monitor until the period changes, and goes
// on with the others.
TEST_F(BacklightProgram, ABacklightSetByHandDuringTheFadeHoldsThatMonitorUntilThePeriodChanges) {
    struct Way {
        const char* what;
        std::function<void()> set;
    };
    const Way ways[] = {
        {"--backlight", [] { ASSERT_EQ(hand(backlightCommand(1, 60))->exitCode, exitDone); }},
        {"the slider",
         [] {
             userChoosesSystemMenuItem(SystemMenuItem::settings);
             userMovesDialogSlider(DialogControl::backlightSlider, 60);
             advanceClock(100);
             userClicksInDialog(DialogControl::okButton);
         }},
        {"Cancel's ask",
         [] {
             userChoosesSystemMenuItem(SystemMenuItem::settings);
             userMovesDialogSlider(DialogControl::backlightSlider, 10);
             advanceClock(100);
             userClicksInDialog(DialogControl::cancelButton);
         }},
    };
    for (const Way& way : ways) {
        SetUp();
        storeSchedule("30");
        monitor().level = 80;
        addSecondDisplay({.level = 80});
        startAt(21, 59);
        advanceClock(6 * minute);  // 22:05, a quarter of the fade
        ASSERT_LT(monitor(0).level, 80) << way.what;
        ASSERT_GT(monitor(0).level, 30) << way.what;

        way.set();
        advanceClock(200);
        const int held = monitor(0).level;
        if (std::string(way.what) != "Cancel's ask") {
            EXPECT_EQ(held, 60) << way.what;
        }
        const std::size_t setsBefore = setsTo(0).size();
        advanceClock(20 * minute);  // 22:25: the fade is over
        EXPECT_EQ(monitor(0).level, held) << way.what << ": no later step of the fade undoes it";
        EXPECT_EQ(monitor(1).level, 30) << way.what << ": the other monitor follows the night";
        advanceClock(7 * hour + 45 * minute);  // 06:10, halfway through the morning's fade
        EXPECT_EQ(monitor(0).level, held) << way.what << ": the morning's fade does not take it";
        EXPECT_GT(monitor(1).level, 30) << way.what;
        EXPECT_LT(monitor(1).level, 80) << way.what;
        advanceClock(15 * minute);  // 06:25
        EXPECT_EQ(monitor(0).level, held) << way.what << ": the morning gives back only what the night took";
        EXPECT_EQ(setsTo(0).size(), setsBefore) << way.what << ": nothing sent to it all night and morning";
        EXPECT_EQ(monitor(1).level, 80) << way.what;
        advanceClock(16 * hour);  // 22:25, the next night
        EXPECT_EQ(monitor(0).level, 30) << way.what << ": the next period takes it again";
    }
}

// A day level kept above the monitor's own maximum is no level: the night
// takes the level the monitor shows, and the morning does not send it to full.
TEST_F(BacklightProgram, ADayLevelAboveTheMonitorsMaximumIsNoLevel) {
    storeSchedule("30", "0");
    monitor().level = 70;
    writeDayBacklight(key(), 0, "999");
    startAt(23, 0);
    EXPECT_EQ(monitor().level, 30);
    EXPECT_EQ(keptByDay(), "70");
    advanceClock(8 * hour);
    EXPECT_EQ(monitor().level, 70);
    EXPECT_EQ(setsTo(), (std::vector<int>{30, 70}));
}

// Save.ini's key.

TEST(NightBacklightKey, RoundTripsAndAnythingElseIsOffWithTheScheduleOn) {
    resetFake();
    ScheduleSettings settings;
    settings.enabled = true;
    for (const std::optional<int> level : {std::optional<int>{0}, std::optional<int>{30}, std::optional<int>{100},
                                           std::optional<int>{}}) {
        settings.nightBacklight = level;
        ASSERT_TRUE(writeStoredSchedule(storedFromSchedule(settings)));
        EXPECT_EQ(readSetting(scheduleSection, nightBacklightKey), level ? std::to_string(*level) : "");
        EXPECT_EQ(scheduleFromStored(readStoredSchedule()), settings);
    }
    for (const char* damaged : {"101", "-5", "30%", "3.5", "half", "1000"}) {
        writeStoredSchedule({"Yes", "22:00", "06:00", "", "", "20", "", "", damaged});
        const ScheduleSettings read = scheduleFromStored(readStoredSchedule());
        EXPECT_TRUE(read.enabled) << damaged;
        EXPECT_FALSE(read.nightBacklight.has_value()) << damaged;
    }
    writeStoredSchedule({"Yes", "22:00", "06:00", "", "", "20", "", "", " 25 "});
    EXPECT_EQ(scheduleFromStored(readStoredSchedule()).nightBacklight, 25);
}

}  // namespace
