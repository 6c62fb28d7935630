// The colour temperature wired in: every display warmed after its offsets and
// exact when it is off, Normal taking it back, the --temperature command and
// --status, the schedule's night fading to its temperature in mired, and the
// [Schedule] key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "command_line/record.h"
#include "engine/colour_temperature.h"
#include "engine/displays.h"
#include "integration/schedule_settings.h"
#include "integration/settings.h"
#include "platform/system.h"
#include "schedule/scheduler.h"
#include "shell/event_queue.h"
#include "shell/layout.h"
#include "shell/program.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

namespace {

using enum Control;

constexpr std::int64_t second = 1000;
constexpr std::int64_t minute = 60 * second;
constexpr std::int64_t hour = 60 * minute;

GammaRamp warmed(const GammaRamp& ramp, int kelvin) {
    return warmedRamp(ramp, factorsForColourTemperature(kelvin));
}

std::optional<CommandReply> hand(const Command& command) {
    const std::optional<std::vector<std::uint8_t>> answer = commandArrives(encodeRequest(command));
    if (!answer) return std::nullopt;
    return decodeReply(*answer);
}

int slider() {
    return fake.sliderPositions[indexOf(brightnessSlider)];
}

int temperatureShown() {
    return programState().displays.colourTemperature;
}

TEST(WarmedDisplays, EveryDisplayIsWarmedAfterItsOffsetsAndNeutralLeavesTheOffsetsRampBitForBit) {
    resetFake();
    fake.display().ramp = gammaRamp(1.25);
    fake.displays.push_back(secondDisplay(gammaRamp(0.9)));
    DisplaySet set;
    captureDisplays(set);

    const ChannelOffsets offsets[] = {{0, 0, 0}, {-15, -15, -15}, {10, -20, 5}, {-50, -50, -50}};
    for (const ChannelOffsets& o : offsets) {
        SCOPED_TRACE(::testing::PrintToString(o));
        applyOffsets(set, o);
        applyColourTemperature(set, 3400);
        EXPECT_EQ(fake.display(0).ramp, warmed(computeRamp(gammaRamp(1.25), o), 3400));
        EXPECT_EQ(fake.display(1).ramp, warmed(computeRamp(gammaRamp(0.9), o), 3400));
        EXPECT_TRUE(isAdjusted(set));

        applyColourTemperature(set, neutralColourTemperature);
        EXPECT_EQ(fake.display(0).ramp, computeRamp(gammaRamp(1.25), o));
        EXPECT_EQ(fake.display(1).ramp, computeRamp(gammaRamp(0.9), o));
        EXPECT_EQ(isAdjusted(set), o != ChannelOffsets{});
    }

    // New offsets keep the warmth, and a close puts each original back.
    applyColourTemperature(set, 2000);
    applyOffsets(set, {-20, -20, -20});
    EXPECT_EQ(fake.display(1).ramp, warmed(computeRamp(gammaRamp(0.9), {-20, -20, -20}), 2000));
    restoreDisplays(set);
    EXPECT_EQ(fake.display(0).ramp, gammaRamp(1.25));
    EXPECT_EQ(fake.display(1).ramp, gammaRamp(0.9));
}

// Windows' band: an identity ramp warmed below about 3300 K leaves it. A
// display that refuses it gets each warmed row scaled no further than the band
// allows, made from its own ramp each time: nothing of a refusal's answer goes
// into a later ramp.
TEST(WarmedDisplays, OutsideTheBandEachRowIsScaledAsAWholeAndALaterRampOwesNothingToARefusal) {
    resetFake();
    fake.display().refusesOutsideBand = true;
    fake.display().refusesSilently = true;
    DisplaySet set;
    captureDisplays(set);
    const auto inBand = [](const GammaRamp& ramp, int kelvin) {
        return warmedRampWithinBand(ramp, factorsForColourTemperature(kelvin));
    };

    applyColourTemperature(set, warmestColourTemperatureWithinBand);
    EXPECT_EQ(fake.display().ramp, warmed(identityRamp(), warmestColourTemperatureWithinBand)) << "taken as asked";
    applyColourTemperature(set, 1900);
    EXPECT_EQ(fake.display().ramp, inBand(identityRamp(), 1900));
    EXPECT_FALSE(set.displays[0].refused);
    // The blue row is the identity row halved as a whole: its middle no warmer than its top.
    const GammaRamp& shown = fake.display().ramp;
    EXPECT_EQ(shown[2 * rampRowLength + 255], 32768);
    EXPECT_NEAR(shown[2 * rampRowLength + 128], 257 * 128 / 2, 1);

    const GammaRamp night = computeRamp(identityRamp(), {-15, -15, -15});
    // 3400 K is inside the band on identity: taken in full after that refusal.
    applyColourTemperature(set, 3400);
    EXPECT_EQ(fake.display().ramp, warmed(identityRamp(), 3400));
    // Night takes its blue row out of the band: one write, the row scaled whole.
    fake.display().writes.clear();
    applyOffsets(set, {-15, -15, -15});
    EXPECT_EQ(fake.display().writes, std::vector<GammaRamp>{inBand(night, 3400)})
        << "straight to the band: the display refused outside it before";
    applyColourTemperature(set, 4500);
    EXPECT_EQ(fake.display().ramp, warmed(night, 4500));
    applyOffsets(set, {});
    applyColourTemperature(set, neutralColourTemperature);
    EXPECT_EQ(fake.display().ramp, identityRamp());
}

class WarmProgram : public ::testing::Test {
protected:
    void SetUp() override {
        resetFake();
        setLocalTime({2024, 6, 10, 12, 0, 0});
    }
    static void start() { loadMainWindow(mainWindowLayout, raiseEvent); }
};

TEST_F(WarmProgram, TheCommandWarmsEveryDisplayAndStatusSaysIt) {
    fake.displays.push_back(secondDisplay(gammaRamp(0.9)));
    start();
    fake.display(0).writes.clear();

    EXPECT_EQ(hand({CommandKind::temperature, {4500, 0, 0}}), (CommandReply{exitDone, "色温已设为 4500 K\n"}));
    EXPECT_EQ(fake.display(0).writes, std::vector<GammaRamp>{warmed(identityRamp(), 4500)}) << "one write";
    EXPECT_EQ(fake.display(1).ramp, warmed(gammaRamp(0.9), 4500));
    const std::optional<CommandReply> status = hand({CommandKind::status});
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(status->text.find("display \\\\.\\DISPLAY1 adjusted=yes brightness=0 red=0"), std::string::npos)
        << status->text;
    EXPECT_EQ(status->text.substr(status->text.find("schedule ")),
              "schedule enabled=no period=day next=none\ncolour-temperature kelvin=4500\n"
              "pause active=no reason=none program=none displays=none until=none\n");

    fake.display(1).refusesAll = true;
    EXPECT_EQ(hand({CommandKind::temperature, {3000, 0, 0}}),
              (CommandReply{exitFailed, "色温已设为 3000 K，但 \\\\.\\DISPLAY2 没有接受新的伽马曲线\n"}));
}

struct BackToNeutral {
    const char* name;
    std::function<void()> act;
    int temperatureAfter;
    int brightnessOffsetAfter;
};

void PrintTo(const BackToNeutral& row, std::ostream* out) {
    *out << row.name;
}

class Neutral : public WarmProgram, public ::testing::WithParamInterface<BackToNeutral> {};

// Normal, by every way to it, is a normal screen: no warming either, in its
// one write. The other changes keep the warmth.
TEST_P(Neutral, NormalTakesTheWarmthAwayAndTheOtherChangesKeepIt) {
    start();
    hand({CommandKind::night});
    hand({CommandKind::temperature, {3400, 0, 0}});
    ASSERT_EQ(fake.display().ramp, warmed(rampForOffsets(-15, -15, -15), 3400));
    fake.display().writes.clear();

    GetParam().act();
    const int kelvin = GetParam().temperatureAfter;
    const std::int32_t half = GetParam().brightnessOffsetAfter / 2;
    EXPECT_EQ(temperatureShown(), kelvin);
    EXPECT_EQ(fake.display().ramp, warmed(rampForOffsets(half, half, half), kelvin));
    EXPECT_EQ(fake.display().writes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(, Neutral, ::testing::Values(
    BackToNeutral{"NormalButton", [] { userClicks(normalButton); }, 6500, 0},
    BackToNeutral{"AltF9", [] { userPressesHotkey(modifierAlt, 0x78); }, 6500, 0},
    BackToNeutral{"NormalCommand", [] { hand({CommandKind::normal}); }, 6500, 0},
    BackToNeutral{"GameButton", [] { userClicks(gameButton); }, 3400, 50},
    BackToNeutral{"BrightnessSlider", [] { userMovesSlider(brightnessSlider, 80); }, 3400, -20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WarmProgram, AWarmLeftoverIsUndoneAtStartAndRestorePutsTheOriginalBack) {
    fake.display().ramp = gammaRamp(1.25);
    fake.userSession = [] { hand({CommandKind::temperature, {2500, 0, 0}}); };
    programEntry();
    ASSERT_EQ(fake.display().ramp, warmed(gammaRamp(1.25), 2500)) << "killed";

    resetProgramForNextRun();
    fake.userSession = [] {
        EXPECT_EQ(temperatureShown(), neutralColourTemperature) << "a hand-set temperature is not stored";
        hand({CommandKind::temperature, {2500, 0, 0}});
        hand({CommandKind::restore});
    };
    programEntry();
    EXPECT_EQ(fake.display().ramp, gammaRamp(1.25));
    EXPECT_FALSE(fake.mainWindowExists);
}

// Night from 22:00 to 06:00 at 3400 K.
class WarmSchedule : public WarmProgram {
protected:
    static void storeSchedule(const char* fadeMinutes = "20", const char* nightTemperature = "3400") {
        writeStoredSchedule({"Yes", "22:00", "06:00", "", "", fadeMinutes, "", nightTemperature});
    }
    static void startAt(int h, int m) {
        setLocalTime({2024, 6, 10, h, m, 0});
        start();
    }
};

TEST_F(WarmSchedule, TheNightFadesToItsTemperatureInEvenMiredStepsWithTheSliderAndBack) {
    storeSchedule();
    startAt(21, 59);
    ASSERT_EQ(temperatureShown(), 6500);

    std::vector<int> temperatures;  // at each slider step
    for (int s = 0; s < 25 * 60 && slider() != 70; ++s) {
        const int before = slider();
        advanceClock(second);
        if (slider() == before) continue;
        temperatures.push_back(temperatureShown());
        const int step = 100 - slider(), o = -step / 2;
        ASSERT_EQ(temperatureShown(), colourTemperatureAtStep(6500, 3400, step, 30)) << step;
        ASSERT_EQ(fake.display().ramp, warmed(rampForOffsets(o, o, o), temperatureShown())) << step;
    }
    ASSERT_EQ(temperatures.size(), 30u);
    EXPECT_EQ(temperatures.back(), 3400);
    // Even in mired (140 over 30 steps), not in kelvin: 6500 K to 3400 K in
    // even kelvin steps would go 2.3 mired at first and 9 at the end.
    double previous = 1e6 / 6500;
    for (int kelvin : temperatures) {
        EXPECT_NEAR(1e6 / kelvin - previous, (1e6 / 3400 - 1e6 / 6500) / 30, 0.15) << kelvin;
        previous = 1e6 / kelvin;
    }
    EXPECT_EQ(fake.display().ramp, warmed(rampForOffsets(-15, -15, -15), 3400));

    advanceClock(8 * hour);  // 06:00 and its fade: back to Normal, no warming
    EXPECT_EQ(slider(), 100);
    EXPECT_EQ(temperatureShown(), 6500);
    EXPECT_EQ(fake.display().ramp, identityRamp());
}

// Night pressed by hand before the boundary leaves the slider nothing to do:
// the temperature fades alone, a mired at a time, over the fade's minutes.
TEST_F(WarmSchedule, WithTheSliderAlreadyAtNightTheTemperatureFadesAlone) {
    storeSchedule("10");
    startAt(21, 50);
    userClicks(nightButton);
    const std::vector<GammaRamp> writesBefore = fake.display().writes;

    advanceClock(10 * minute);  // 22:00
    std::vector<int> temperatures{temperatureShown()};
    for (int s = 0; s < 12 * 60; ++s) {
        advanceClock(second);
        if (temperatureShown() != temperatures.back()) temperatures.push_back(temperatureShown());
    }
    EXPECT_EQ(slider(), 70);
    EXPECT_EQ(temperatures.back(), 3400);
    EXPECT_TRUE(std::is_sorted(temperatures.rbegin(), temperatures.rend()));
    EXPECT_GE(temperatures.size(), 100u) << "not one jump";
    EXPECT_EQ(fake.display().ramp, warmed(rampForOffsets(-15, -15, -15), 3400));
    EXPECT_EQ(fake.display().writes.size() - writesBefore.size(), temperatures.size() - 1) << "a write per step";
}

TEST_F(WarmSchedule, AtStartInTheNightItIsWarmAtOnceInOneWrite) {
    storeSchedule();
    startAt(23, 0);
    EXPECT_EQ(temperatureShown(), 3400);
    EXPECT_EQ(fake.display().writes, std::vector<GammaRamp>{warmed(rampForOffsets(-15, -15, -15), 3400)});
}

TEST_F(WarmSchedule, ATemperatureSetByHandHoldsUntilTheMorning) {
    storeSchedule();
    startAt(23, 0);
    ASSERT_EQ(hand({CommandKind::temperature, {4500, 0, 0}})->exitCode, exitDone);
    advanceClock(6 * hour + 59 * minute);  // 05:59, with unlocks and clock changes on the way
    raiseEvent(mainWindowSource, Event::timeChanged, 0);
    raiseEvent(mainWindowSource, Event::displaysWoke, 0);
    EXPECT_EQ(temperatureShown(), 4500);
    EXPECT_EQ(fake.display().ramp, warmed(rampForOffsets(-15, -15, -15), 4500));

    advanceClock(25 * minute);
    EXPECT_EQ(temperatureShown(), 6500);
    EXPECT_EQ(fake.display().ramp, identityRamp());
    advanceClock(16 * hour + 30 * minute);  // the next night is the schedule's again
    EXPECT_EQ(temperatureShown(), 3400);
}

TEST_F(WarmSchedule, ByDayNothingIsWarmed) {
    storeSchedule();
    startAt(12, 0);
    EXPECT_EQ(temperatureShown(), 6500);
    EXPECT_TRUE(fake.display().writes.empty());
}

// Save.ini's key.

TEST(NightTemperatureKey, RoundTripsAndAnythingElseIsNoWarmingWithTheScheduleOn) {
    resetFake();
    ScheduleSettings settings;
    settings.enabled = true;
    for (int kelvin : {1900, 3400, 6500}) {
        settings.nightTemperature = kelvin;
        ASSERT_TRUE(writeStoredSchedule(storedFromSchedule(settings)));
        EXPECT_EQ(readSetting(scheduleSection, nightTemperatureKey), std::to_string(kelvin));
        EXPECT_EQ(scheduleFromStored(readStoredSchedule()), settings);
    }
    for (const char* damaged : {"1899", "6501", "0", "-3400", "3400K", "34.00", "warm", "65000", ""}) {
        writeStoredSchedule({"Yes", "22:00", "06:00", "", "", "20", "", damaged});
        const ScheduleSettings read = scheduleFromStored(readStoredSchedule());
        EXPECT_TRUE(read.enabled) << damaged;
        EXPECT_EQ(read.nightTemperature, 6500) << damaged;
    }
    writeStoredSchedule({"Yes", "22:00", "06:00", "", "", "20", "", " 2700 "});
    EXPECT_EQ(scheduleFromStored(readStoredSchedule()).nightTemperature, 2700);
}

}  // namespace
