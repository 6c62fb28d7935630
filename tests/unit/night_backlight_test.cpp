// The monitors' backlight in the program: Normal and --restore put every
// backlight the program changed back, a close leaves it where it is; the
// schedule's night takes each monitor to the night's level in step with the
// brightness fade and gives it its own level back by day, also after a close,
// a kill or a display change at night; the [Schedule] key.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "backlight/backlights.h"
#include "command_line/record.h"
#include "command_line/restore.h"
#include "integration/backlight_settings.h"
#include "integration/schedule_settings.h"
#include "integration/settings.h"
#include "platform/system.h"
#include "schedule/scheduler.h"
#include "shell/event_queue.h"
#include "shell/layout.h"
#include "shell/program.h"
#include "shell/program_state.h"
#include "shell/tray.h"
#include "tests/fake/fake.h"

namespace {

using enum Control;

constexpr std::uint64_t second = 1000;
constexpr std::uint64_t minute = 60 * second;
constexpr std::uint64_t hour = 60 * minute;

std::optional<CommandReply> hand(const Command& command) {
    const std::optional<std::vector<std::uint8_t>> answer = commandArrives(encodeRequest(command));
    if (!answer) return std::nullopt;
    return decodeReply(*answer);
}

int slider() {
    return fake.sliderPositions[indexOf(brightnessSlider)];
}

class BacklightProgram : public ::testing::Test {
protected:
    void SetUp() override {
        resetFake();
        setLocalTime({2024, 6, 10, 12, 0, 0});
        fake.display(0).backlights.push_back({});
    }

    static FakeBacklight& monitor(std::size_t display = 0, std::size_t index = 0) {
        return fake.display(display).backlights.at(index);
    }
    static void addSecondDisplay(const FakeBacklight& backlight) {
        fake.displays.push_back(secondDisplay(identityRamp()));
        fake.displays.back().backlights.push_back(backlight);
    }
    static Backlights& backlights() { return programState().backlights; }
    static const std::string& key(std::size_t display = 0) { return fake.display(display).key; }
    static std::string keptOriginal(std::size_t display = 0, int index = 0) {
        return readOriginalBacklight(key(display), index);
    }
    static std::string keptByDay(std::size_t display = 0, int index = 0) {
        return readDayBacklight(key(display), index);
    }
    static std::vector<int> setsTo(std::size_t display = 0, int index = 0) {
        std::vector<int> levels;
        for (const FakeBacklightCall& call : backlightCallsTo(fake.display(display).name, index)) {
            if (call.what == "set") levels.push_back(call.value);
        }
        return levels;
    }
    // The window, with the monitors found and read.
    static void start() {
        loadMainWindow(mainWindowLayout, raiseEvent);
        advanceClock(0);
    }
    static void startAt(int h, int m) {
        setLocalTime({2024, 6, 10, h, m, 0});
        start();
    }
};

// Normal and --restore.

struct NormalWay {
    const char* name;
    std::function<void()> press;
};

void PrintTo(const NormalWay& way, std::ostream* out) {
    *out << way.name;
}

class NormalPutsBacklightsBack : public BacklightProgram, public ::testing::WithParamInterface<NormalWay> {};

TEST_P(NormalPutsBacklightsBack, EveryChangedMonitorGoesBackToItsOwnLevelAndNoOtherIsTouched) {
    monitor().level = 70;
    addSecondDisplay({.level = 35});
    start();
    askBacklight(backlights(), key(0), 20);
    advanceClock(100);
    ASSERT_EQ(monitor().level, 20);
    ASSERT_EQ(keptOriginal(), "70");

    GetParam().press();
    advanceClock(100);

    EXPECT_EQ(monitor().level, 70);
    EXPECT_EQ(keptOriginal(), "") << "back at its own level: nothing left to put back";
    EXPECT_TRUE(setsTo(1).empty()) << "a monitor the program never changed is not touched";
    EXPECT_EQ(monitor(1).level, 35);
}

INSTANTIATE_TEST_SUITE_P(, NormalPutsBacklightsBack, ::testing::Values(
    NormalWay{"NormalButton", [] { userClicks(normalButton); }},
    NormalWay{"AltF9", [] { userPressesHotkey(modifierAlt, 0x78); }},
    NormalWay{"NormalCommand", [] { ASSERT_EQ(hand({CommandKind::normal})->exitCode, exitDone); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BacklightProgram, ACloseLeavesTheBacklightWhereItIsAndTheNextNormalStillPutsItBack) {
    for (const bool byCommand : {false, true}) {
        SetUp();
        monitor().level = 70;
        start();
        askBacklight(backlights(), key(), 20);
        advanceClock(100);

        if (byCommand) {
            ASSERT_EQ(hand({CommandKind::closeProgram})->exitCode, exitDone);
        } else {
            exitApplication();
        }
        ASSERT_FALSE(fake.mainWindowExists);
        advanceClock(10 * second);
        EXPECT_EQ(setsTo(), std::vector<int>{20}) << (byCommand ? "--exit" : "close");
        EXPECT_EQ(monitor().level, 20) << "the monitor's own setting, as its buttons leave it";
        EXPECT_EQ(keptOriginal(), "70");

        resetProgramForNextRun();
        start();
        userPressesHotkey(modifierAlt, 0x78);
        advanceClock(100);
        EXPECT_EQ(monitor().level, 70) << "the level kept across runs";
    }
}

// The program closes right after --restore answers: the level on its way back
// is waited for once the window is gone, at most a few seconds.
TEST_F(BacklightProgram, RestoreToTheRunningProgramPutsASlowMonitorBackBeforeItEndsAndAHangingOneHoldsItBriefly) {
    for (const bool hangs : {false, true}) {
        SetUp();
        monitor().level = 70;
        monitor().latency = 300;
        start();
        advanceClock(300);
        askBacklight(backlights(), key(), 20);
        advanceClock(1000);
        ASSERT_EQ(monitor().level, 20);
        monitor().hangs = hangs;

        const std::uint64_t before = fake.now;
        const std::optional<CommandReply> reply = hand({CommandKind::restore});
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->exitCode, exitDone);
        EXPECT_FALSE(fake.mainWindowExists);
        if (hangs) {
            EXPECT_EQ(monitor().level, 20);
            EXPECT_EQ(fake.now - before, backlightRestoreAtCloseMilliseconds) << "the close is held this long, no more";
            EXPECT_EQ(keptOriginal(), "70") << "kept for the next Normal or --restore";
        } else {
            EXPECT_EQ(monitor().level, 70);
            EXPECT_LT(fake.now - before, 1000u) << "a set, its 50 ms and its read-back";
            EXPECT_EQ(keptOriginal(), "");
        }
    }
}

TEST_F(BacklightProgram, RestoreWithNothingRunningSaysWhatCameOfEachMonitorItChanged) {
    const struct {
        const char* what;
        void (*setUp)(FakeBacklight&);
        int exitCode;
        const char* line;
        int levelAfter;
    } cases[] = {
        {"answers", [](FakeBacklight&) {}, exitDone, "\\\\.\\DISPLAY1：背光已恢复原来的亮度\n", 60},
        {"ignores sets", [](FakeBacklight& m) { m.ignoresSets = true; }, exitFailed,
         "\\\\.\\DISPLAY1：没有接受原来的背光亮度（可能是显示器的画面模式锁定了亮度）\n", 20},
        {"silent", [](FakeBacklight& m) { m.answers = false; }, exitFailed,
         "\\\\.\\DISPLAY1：没有应答，背光亮度留待下次恢复\n", 20},
    };
    for (const auto& c : cases) {
        SetUp();
        monitor().level = 20;
        c.setUp(monitor());
        addSecondDisplay({.level = 35});
        writeOriginalBacklight(key(0), 0, "60");

        const CommandReply reply = restoreWithoutProgram(false);

        EXPECT_EQ(reply.exitCode, c.exitCode) << c.what;
        EXPECT_NE(reply.text.find(c.line), std::string::npos) << c.what << ":\n" << reply.text;
        EXPECT_EQ(reply.text.find("DISPLAY2"), std::string::npos) << c.what << ": one never changed is not named";
        EXPECT_EQ(monitor().level, c.levelAfter) << c.what;
        EXPECT_TRUE(setsTo(1).empty()) << c.what;
    }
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
    EXPECT_EQ(backlightOf(backlights(), key(0)).status, BacklightStatus::noAnswer);
    EXPECT_EQ(keptByDay(0), "") << "nothing taken from a monitor that never answered";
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
