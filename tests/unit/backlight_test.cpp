// The monitors' own backlight against simulated monitors: slow, silent, with
// another maximum, ignoring sets, hanging; a drag that ends at its last value
// with few sets; the level from before the first change kept in Save.ini
// across a kill and put back, also by a command run without a window.
#include <gtest/gtest.h>

#include <algorithm>

#include "backlight/backlights.h"
#include "integration/backlight_settings.h"
#include "shell/event_queue.h"
#include "shell/program.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

namespace {

using enum BacklightStatus;

TEST(BacklightArithmetic, PerCentMapsToTheMonitorsOwnRangeRounded) {
    const struct {
        int percent, maximum, units;
    } cases[] = {{0, 100, 0},   {50, 100, 50}, {100, 100, 100}, {50, 80, 40},   {33, 80, 26},
                 {1, 255, 3},   {100, 255, 255}, {150, 100, 100}, {-5, 100, 0}, {99, 10, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(backlightUnits(c.percent, c.maximum), c.units) << c.percent << "% of " << c.maximum;
    const struct {
        int level, maximum, percent;
    } back[] = {{26, 80, 33}, {3, 255, 1}, {80, 80, 100}, {0, 80, 0}, {7, 0, 0}, {120, 100, 100}};
    for (const auto& c : back)
        EXPECT_EQ(backlightPercent(c.level, c.maximum), c.percent) << c.level << " of " << c.maximum;
}

TEST(BacklightArithmetic, OneStepOffIsTheSameLevel) {
    EXPECT_TRUE(sameBacklightLevel(40, 40));
    EXPECT_TRUE(sameBacklightLevel(41, 40));
    EXPECT_TRUE(sameBacklightLevel(39, 40));
    EXPECT_FALSE(sameBacklightLevel(42, 40));
    EXPECT_FALSE(sameBacklightLevel(38, 40));
}

class BacklightRun : public ::testing::Test {
protected:
    void SetUp() override {
        resetFake();
        fake.display(0).backlights.push_back({});
    }

    static FakeBacklight& monitor(std::size_t display = 0) { return fake.display(display).backlights.at(0); }
    static void addSecondDisplay() {
        fake.displays.push_back(secondDisplay(identityRamp()));
        fake.displays.back().backlights.push_back({});
    }
    static Backlights& backlights() { return programState().backlights; }
    static const std::string& key(std::size_t display = 0) { return fake.display(display).key; }
    static DisplayBacklight shown(std::size_t display = 0) { return backlightOf(backlights(), key(display)); }
    static std::string kept(std::size_t display = 0) { return readOriginalBacklight(key(display), 0); }

    static void start() {
        fakeWindowFromLayout();
        onMainWindowCreated(programState());
        onMainWindowFirstShown(programState());
    }
    static std::vector<FakeBacklightCall> callsTo(std::size_t display = 0) {
        return backlightCallsTo(fake.display(display).name, 0);
    }
    static std::vector<int> setsTo(std::size_t display = 0) {
        std::vector<int> levels;
        for (const FakeBacklightCall& call : callsTo(display)) {
            if (call.what == "set") levels.push_back(call.value);
        }
        return levels;
    }
};

TEST_F(BacklightRun, ASlowMonitorIsReadWhileTheWindowGoesOn) {
    monitor().latency = 300;
    monitor().level = 64;
    const std::uint64_t before = fake.now;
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

TEST_F(BacklightRun, ASilentMonitorIsAskedTwiceThenMarkedAndTriedAgainAfterADisplayChange) {
    monitor().latency = 300;
    monitor().answers = false;
    start();

    advanceClock(300);
    EXPECT_EQ(shown().status, looking) << "one lost message is no verdict";
    advanceClock(300);
    EXPECT_EQ(shown().status, noAnswer);
    EXPECT_EQ(callsTo().size(), 2u);
    askBacklight(backlights(), key(), 30);
    advanceClock(1000);
    EXPECT_EQ(callsTo().size(), 2u) << "a monitor marked silent is not asked";

    monitor().answers = true;
    raiseEvent(mainWindowSource, Event::displaysChanged);
    advanceClock(300);
    EXPECT_EQ(shown().status, available);
    EXPECT_EQ(shown().percent, 50);
}

TEST_F(BacklightRun, WhatIsNotThereToReachSaysSo) {
    addSecondDisplay();
    fake.display(0).backlights.clear();     // the display finds no physical monitor
    monitor(1).reachable = false;           // DDC/CI switched off, or no luminance control
    start();
    advanceClock(0);

    EXPECT_EQ(shown(0).status, noDdcCi);
    EXPECT_EQ(shown(1).status, noDdcCi);
    EXPECT_EQ(backlightOf(backlights(), "\\\\.\\DISPLAY9").status, noDdcCi) << "a display not listed";
    askBacklight(backlights(), key(1), 30);
    advanceClock(100);
    EXPECT_TRUE(setsTo(1).empty());
}

TEST_F(BacklightRun, AMaximumOtherThan100IsTheMonitorsOwnRange) {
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

    advanceClock(300);
    EXPECT_EQ(shown(1).status, available);
    askBacklight(backlights(), key(1), 20);
    advanceClock(650);
    EXPECT_EQ(monitor(1).level, 20) << "the other display's calls go on";
    EXPECT_EQ(shown(0).status, looking);

    advanceClock(backlightAnswerMilliseconds - 950 - 1);
    EXPECT_EQ(shown(0).status, looking);
    advanceClock(1);
    EXPECT_EQ(shown(0).status, noAnswer);
    EXPECT_EQ(fake.timersStarted, 0) << "the deadline is judged when the backlight is looked at";

    askBacklight(backlights(), key(0), 20);
    advanceClock(1000);
    EXPECT_EQ(callsTo(0).size(), 1u) << "nothing more is sent to it";
}

TEST_F(BacklightRun, ADragAcrossTheRangeEndsAtItsLastValueWithFewSets) {
    monitor().latency = 300;
    start();
    advanceClock(300);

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
    askBacklight(backlights(), key(), 40);
    askBacklight(backlights(), key(), 60);
    advanceClock(1000);

    EXPECT_EQ(setsTo(), (std::vector<int>{30})) << "the latest, in the range read";
}

TEST_F(BacklightRun, TheLevelFromBeforeTheFirstChangeOutlivesAKillAndComesBack) {
    monitor().level = 70;
    start();
    advanceClock(0);
    EXPECT_EQ(kept(), "") << "nothing is kept before a change";

    askBacklight(backlights(), key(), 30);
    EXPECT_EQ(kept(), "70") << "kept before the set goes out";
    advanceClock(100);
    askBacklight(backlights(), key(), 20);
    advanceClock(100);
    EXPECT_EQ(kept(), "70");

    resetProgramForNextRun();  // killed: the monitor stays at 20, the file stays
    start();
    advanceClock(0);
    askBacklight(backlights(), key(), 50);
    advanceClock(100);
    EXPECT_EQ(kept(), "70") << "the level shown after a kill is the program's, not the monitor's own";

    restoreBacklights(backlights());
    advanceClock(100);
    EXPECT_EQ(monitor().level, 70);
    EXPECT_EQ(kept(), "") << "back at its own level: nothing left to put back";
    EXPECT_EQ(shown().percent, 70);
}

TEST_F(BacklightRun, RestoreBeforeTheMonitorsAreFoundHappensOnceTheyAre) {
    monitor().latency = 300;
    monitor().level = 25;
    writeOriginalBacklight(key(), 0, "60");
    start();
    restoreBacklights(backlights());
    advanceClock(1000);

    EXPECT_EQ(setsTo(), (std::vector<int>{60}));
    EXPECT_EQ(monitor().level, 60);
    EXPECT_EQ(kept(), "");
}

TEST_F(BacklightRun, ADamagedKeptLevelIsNoLevel) {
    for (const char* damaged : {"abc", "-5", "70000", "12x"}) {
        SetUp();
        monitor().level = 40;
        writeOriginalBacklight(key(), 0, damaged);
        start();
        advanceClock(0);

        restoreBacklights(backlights());
        advanceClock(100);
        EXPECT_TRUE(setsTo().empty()) << "'" << damaged << "' sends the monitor nowhere";
        askBacklight(backlights(), key(), 10);
        EXPECT_EQ(kept(), "40") << "'" << damaged << "' gives way to the level found";
    }
}

class BacklightRestoreAlone : public BacklightRun {};

TEST_F(BacklightRestoreAlone, PutsEachKeptLevelBackWithinItsTime) {
    const struct {
        const char* what;
        void (*setUp)(FakeBacklight&);
        BacklightRestored::Result result;
        const char* keptAfter;
        int levelAfter;
    } cases[] = {
        {"answers", [](FakeBacklight&) {}, BacklightRestored::Result::restored, "", 60},
        {"slow", [](FakeBacklight& m) { m.latency = 300; }, BacklightRestored::Result::restored, "", 60},
        {"ignores sets", [](FakeBacklight& m) { m.ignoresSets = true; }, BacklightRestored::Result::notTaken, "60", 20},
        {"silent", [](FakeBacklight& m) { m.answers = false; }, BacklightRestored::Result::noAnswer, "60", 20},
        {"hangs", [](FakeBacklight& m) { m.hangs = true; }, BacklightRestored::Result::noAnswer, "60", 20},
    };
    for (const auto& c : cases) {
        SetUp();
        monitor().level = 20;
        c.setUp(monitor());
        writeOriginalBacklight(key(), 0, "60");
        const std::uint64_t before = fake.now;

        const std::vector<BacklightRestored> restored = restoreBacklightsNow(3000);

        ASSERT_EQ(restored.size(), 1u) << c.what;
        EXPECT_EQ(restored[0].displayName, fake.display(0).name) << c.what;
        EXPECT_EQ(restored[0].result, c.result) << c.what;
        EXPECT_EQ(kept(), c.keptAfter) << c.what;
        EXPECT_EQ(monitor().level, c.levelAfter) << c.what;
        EXPECT_LE(fake.now - before, 3000u) << c.what << ": the wait is bounded";
        EXPECT_EQ(loggedCount("startBacklightRead"), 0) << c.what << ": nothing is read that is not put back";
    }
}

TEST_F(BacklightRestoreAlone, TouchesNoMonitorWithoutAKeptLevel) {
    addSecondDisplay();
    monitor(1).level = 35;
    writeOriginalBacklight(key(0), 0, "60");

    const std::vector<BacklightRestored> restored = restoreBacklightsNow(3000);

    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].displayName, fake.display(0).name);
    EXPECT_EQ(monitor(0).level, 60);
    EXPECT_TRUE(setsTo(1).empty());
}

}  // namespace
