// The monitors' own backlight against simulated monitors: slow, silent,
// dropping every second message, with another maximum, ignoring sets,
// hanging; a drag that ends at its last value with few sets.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/unit/backlight_fixtures.h"

namespace {

using enum BacklightStatus;

// Percent maps onto the monitor's own maximum, rounded and clamped: 33% of 80 is 26.4, so 26; 1%
// of 255 is 2.55, so 3; 99% of 10 is 9.9, so 10; 150% stops at the maximum and -5% at 0.
TEST(BacklightArithmetic, PerCentMapsToTheMonitorsOwnRangeRounded) {
    const struct {
        int percent, maximum, units;
    } cases[] = {{0, 100, 0},   {50, 100, 50}, {100, 100, 100}, {50, 80, 40},   {33, 80, 26},
                 {1, 255, 3},   {100, 255, 255}, {150, 100, 100}, {-5, 100, 0}, {99, 10, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(backlightUnits(c.percent, c.maximum), c.units) << c.percent << "% of " << c.maximum;
    // The way back rounds too: 26 of 80 is 32.5%, so 33. A maximum of 0 gives 0 rather than a
    // division, and a level above the maximum gives 100.
    const struct {
        int level, maximum, percent;
    } back[] = {{26, 80, 33}, {3, 255, 1}, {80, 80, 100}, {0, 80, 0}, {7, 0, 0}, {120, 100, 100}};
    for (const auto& c : back)
        EXPECT_EQ(backlightPercent(c.level, c.maximum), c.percent) << c.level << " of " << c.maximum;
}

// A level within one unit of another counts as the same, so a monitor that rounds a set by one
// step still passes the read-back check.
TEST(BacklightArithmetic, OneStepOffIsTheSameLevel) {
    EXPECT_TRUE(sameBacklightLevel(40, 40));
    EXPECT_TRUE(sameBacklightLevel(41, 40));
    EXPECT_TRUE(sameBacklightLevel(39, 40));
    EXPECT_FALSE(sameBacklightLevel(42, 40));
    EXPECT_FALSE(sameBacklightLevel(38, 40));
}
TEST_F(BacklightRun, ASlowMonitorIsReadWhileTheWindowGoesOn) {
    monitor().latency = 300;
    monitor().level = 64;
    const std::uint64_t before = fake.now;
    // Start must return with the fake clock unmoved: the monitor is read in the background, and
    // the status stays looking until its 300 ms latency has passed to the millisecond.
    start();

    EXPECT_EQ(fake.now, before) << "the start waits for no monitor";
    EXPECT_EQ(loggedCount("waitForBacklightAnswers"), 0);
    advanceClock(299);
    EXPECT_EQ(shown().status, looking);
    advanceClock(1);
    EXPECT_EQ(shown().status, available);
    EXPECT_EQ(shown().percent, 64);
    EXPECT_EQ(fake.timersStarted, 0) << "no timer runs for a monitor";
}

// DDC/CI links drop messages: a monitor is marked only once its calls have
// failed for the whole time, each try 50 ms after the last one failed.
TEST_F(BacklightRun, ASilentMonitorIsAskedAgainUntilItsTimeIsUpThenMarkedAndTriedAgainAfterADisplayChange) {
    monitor().latency = 300;
    monitor().answers = false;
    start();

    // The deadline is backlightAnswerMilliseconds from start; one millisecond short of it, the
    // repeated failures still leave the monitor looking.
    advanceClock(backlightAnswerMilliseconds - 1);
    EXPECT_EQ(shown().status, looking) << "lost messages are no verdict while the time lasts";
    // The extra latency plus 50 ms covers a try already under way when the time runs out.
    advanceClock(monitor().latency + 50);
    EXPECT_EQ(shown().status, noAnswer);
    const std::vector<FakeBacklightCall> tries = callsTo();
    ASSERT_GT(tries.size(), 10u);
    for (std::size_t i = 1; i < tries.size(); ++i)
        ASSERT_GE(tries[i].start, tries[i - 1].end + 50) << "the 50 ms after a message that failed: " << i;
    // Once marked noAnswer, asking for a level sends nothing, so the call count stays where it
    // was.
    askBacklight(backlights(), key(), 30);
    advanceClock(1000);
    EXPECT_EQ(callsTo().size(), tries.size()) << "a monitor marked silent is not asked";

    // 50 is the fake's level, untouched because the ask for 30 was never sent.
    monitor().answers = true;
    raiseEvent(mainWindowSource, Event::displaysChanged);
    advanceClock(300);
    EXPECT_EQ(shown().status, available);
    EXPECT_EQ(shown().percent, 50);
}

// The link drops every second message: set failed, set taken, its read-back
// failed. The read-back is tried again, not the set, and the monitor keeps
// the level asked and stays available.
TEST_F(BacklightRun, AMonitorThatDropsEverySecondMessageKeepsTheLevelAskedAndStaysAvailable) {
    // The same dropping link is run once with instant answers and once with 300 ms answers.
    for (const unsigned latency : {0u, 300u}) {
        SetUp();
        monitor().level = 70;
        monitor().latency = latency;
        monitor().dropsEvery = 2;
        start();
        advanceClock(latency);
        ASSERT_EQ(shown().status, available) << latency;

        askBacklight(backlights(), key(), 30);
        advanceClock(2000);
        EXPECT_EQ(monitor().level, 30) << latency;
        EXPECT_EQ(shown().status, available) << latency;
        EXPECT_EQ(shown().percent, 30) << latency;
        // Kept holds the level read just before the first change, 70, not the 30 asked.
        EXPECT_EQ(kept(), "70") << latency << ": the level read before the change";
        std::vector<std::string> messages;
        for (const FakeBacklightCall& call : callsTo()) messages.push_back(call.what);
        // With every second message lost: get at start succeeds, the next get is lost, the third
        // reads 70, the first set is lost, the second takes, the first read-back is lost and the
        // second confirms 30.
        EXPECT_EQ(messages, (std::vector<std::string>{"get", "get", "get", "set", "set", "get", "get"}))
            << latency << ": read at start, read before the change (lost, again), set (lost, again), read-back (lost, again)";

        askBacklight(backlights(), key(), 60);
        advanceClock(2000);
        EXPECT_EQ(monitor().level, 60) << latency << ": it takes the next level too";
        EXPECT_EQ(shown().status, available) << latency;
    }
}

TEST_F(BacklightRun, WhatIsNotThereToReachSaysSo) {
    addSecondDisplay();
    // A display with no physical monitor and a monitor that will not answer DDC/CI both read
    // noDdcCi, as does a display name that is not listed at all.
    fake.display(0).backlights.clear();     // the display finds no physical monitor
    monitor(1).reachable = false;           // DDC/CI switched off, or no luminance control
    start();
    // Advancing by 0 lets answers with no latency land.
    advanceClock(0);

    EXPECT_EQ(shown(0).status, noDdcCi);
    EXPECT_EQ(shown(1).status, noDdcCi);
    EXPECT_EQ(backlightOf(backlights(), "\\\\.\\DISPLAY9").status, noDdcCi) << "a display not listed";
    // Asking for a level on a noDdcCi monitor sends no set.
    askBacklight(backlights(), key(1), 30);
    advanceClock(100);
    EXPECT_TRUE(setsTo(1).empty());
}

TEST_F(BacklightRun, AMaximumOtherThan100IsTheMonitorsOwnRange) {
    // With a maximum of 80, a level of 40 shows as 50%. Asks of 25% and 100% go out as 20 and 80
    // units.
    monitor().maximum = 80;
    monitor().level = 40;
    start();
    advanceClock(0);
    EXPECT_EQ(shown().percent, 50);

    askBacklight(backlights(), key(), 25);
    advanceClock(100);
    askBacklight(backlights(), key(), 100);
    advanceClock(100);

    EXPECT_EQ(setsTo(), (std::vector<int>{20, 80}));
    EXPECT_EQ(monitor().level, 80);
    EXPECT_EQ(shown().status, available);
    EXPECT_EQ(shown().percent, 100);
}

TEST_F(BacklightRun, ASetIsCheckedByTheLevelReadBack) {
    const struct {
        int setsOffBy;
        bool ignoresSets;
        BacklightStatus status;
        int percent;
    } cases[] = {
        {1, false, available, 31},     // rounds: one step off is the level set
        {-1, false, available, 29},
        {2, false, ignoresValue, 32},  // two steps off is not
        {0, true, ignoresValue, 70},   // a picture mode locks the backlight
    };
    // The monitor lands off by setsOffBy units from the 30 asked. A read-back of 31 or 29 stays
    // available, 32 is ignoresValue, and a monitor ignoring sets reads back its old 70.
    for (const auto& c : cases) {
        SetUp();
        monitor().level = 70;
        monitor().setsOffBy = c.setsOffBy;
        monitor().ignoresSets = c.ignoresSets;
        start();
        advanceClock(0);
        askBacklight(backlights(), key(), 30);
        advanceClock(100);
        EXPECT_EQ(shown().status, c.status) << "off by " << c.setsOffBy << (c.ignoresSets ? ", ignoring" : "");
        EXPECT_EQ(shown().percent, c.percent) << "the level it shows, whatever was asked";
    }
}

TEST_F(BacklightRun, AMonitorThatIgnoresSetsIsTriedAgainAfterADisplayChange) {
    monitor().ignoresSets = true;
    start();
    advanceClock(0);
    askBacklight(backlights(), key(), 30);
    advanceClock(100);
    ASSERT_EQ(shown().status, ignoresValue);

    // Only a display change clears ignoresValue, so the next ask is sent again.
    monitor().ignoresSets = false;  // the user left the picture mode that locks it
    raiseEvent(mainWindowSource, Event::displaysChanged);
    advanceClock(0);
    askBacklight(backlights(), key(), 30);
    advanceClock(100);
    EXPECT_EQ(shown().status, available);
    EXPECT_EQ(monitor().level, 30);
}

TEST_F(BacklightRun, AHangingMonitorIsGivenUpOnAndHoldsUpNoOtherDisplay) {
    addSecondDisplay();
    monitor(0).hangs = true;
    monitor(1).latency = 300;
    start();

    // By 300 ms monitor 1 has been read. Its set takes 300, 50 and a 300 ms read-back, 650 ms in
    // all, while monitor 0 is still hanging.
    advanceClock(300);
    EXPECT_EQ(shown(1).status, available);
    askBacklight(backlights(), key(1), 20);
    advanceClock(650);
    EXPECT_EQ(monitor(1).level, 20) << "the other display's calls go on";
    EXPECT_EQ(shown(0).status, looking);

    // 950 ms have passed so far. Monitor 0 stays looking until exactly
    // backlightAnswerMilliseconds, then reads noAnswer without any timer having been started.
    advanceClock(backlightAnswerMilliseconds - 950 - 1);
    EXPECT_EQ(shown(0).status, looking);
    advanceClock(1);
    EXPECT_EQ(shown(0).status, noAnswer);
    EXPECT_EQ(fake.timersStarted, 0) << "the deadline is judged when the backlight is looked at";

    askBacklight(backlights(), key(0), 20);
    advanceClock(1000);
    // Only the first read, the one that hung, ever reached monitor 0.
    EXPECT_EQ(callsTo(0).size(), 1u) << "nothing more is sent to it";
}

TEST_F(BacklightRun, ADragAcrossTheRangeEndsAtItsLastValueWithFewSets) {
    monitor().latency = 300;
    start();
    advanceClock(300);

    // A drag makes 101 asks, 10 ms apart. Only the latest pending level is sent once the monitor
    // is free, so the sets rise and end at 100.
    for (int percent = 0; percent <= 100; ++percent) {
        askBacklight(backlights(), key(), percent);
        advanceClock(10);
    }
    advanceClock(2000);

    const std::vector<int> sets = setsTo();
    ASSERT_FALSE(sets.empty());
    EXPECT_LE(sets.size(), 3u) << "one set, its 50 ms and its read-back take 650 ms; the drag took about 1 s";
    EXPECT_EQ(sets.back(), 100);
    EXPECT_TRUE(std::is_sorted(sets.begin(), sets.end()));
    EXPECT_EQ(monitor().level, 100);
    EXPECT_EQ(shown().percent, 100);
}

TEST_F(BacklightRun, AnAskWhileTheMonitorIsReadGoesOutOnceItIsRead) {
    monitor().latency = 300;
    monitor().maximum = 50;
    start();
    advanceClock(100);
    // Both asks arrive before the first read finishes at 300 ms. Only the latest, 60%, goes out,
    // scaled to the maximum of 50 that was read: 30 units.
    askBacklight(backlights(), key(), 40);
    askBacklight(backlights(), key(), 60);
    advanceClock(1000);

    EXPECT_EQ(setsTo(), (std::vector<int>{30})) << "the latest, in the range read";
}

}  // namespace
