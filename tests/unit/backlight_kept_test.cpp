// A monitor's own level from before the program's first change: kept in
// Save.ini across a kill and put back, also by a command run without a
// window; a damaged entry sends it nowhere; a display change keeps what was
// asked and not done yet.
#include <gtest/gtest.h>

#include "tests/unit/backlight_fixtures.h"

namespace {

TEST_F(BacklightRun, TheLevelFromBeforeTheFirstChangeOutlivesAKillAndComesBack) {
    monitor().level = 70;
    start();
    advanceClock(0);
    EXPECT_EQ(kept(), "") << "nothing is kept before a change";

    askBacklight(backlights(), key(), 30);
    advanceClock(0);  // the monitor read just before its first change
    EXPECT_EQ(kept(), "70") << "kept before the set goes out";
    EXPECT_EQ(setsTo(), std::vector<int>{30});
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

// A damaged entry, or a level above the monitor's own maximum, never moves it.
TEST_F(BacklightRun, ADamagedKeptLevelIsNoLevel) {
    for (const char* damaged : {"abc", "-5", "70000", "12x", "999", "101"}) {
        SetUp();
        monitor().level = 40;
        writeOriginalBacklight(key(), 0, damaged);
        start();
        advanceClock(0);

        restoreBacklights(backlights());
        advanceClock(100);
        EXPECT_TRUE(setsTo().empty()) << "'" << damaged << "' sends the monitor nowhere";
        askBacklight(backlights(), key(), 10);
        advanceClock(100);
        EXPECT_EQ(kept(), "40") << "'" << damaged << "' gives way to the level found";

        SetUp();
        writeOriginalBacklight(key(), 0, damaged);
        EXPECT_TRUE(restoreBacklightsNow(3000).empty()) << "'" << damaged << "': nothing to put back without a window";
        EXPECT_TRUE(setsTo().empty()) << "'" << damaged << "'";
    }
}

// A display change between a level asked and the set that carries it: the
// level still goes to the same monitor once the monitors are found again.
TEST_F(BacklightRun, ADisplayChangeKeepsALevelAskedAndNotYetSent) {
    const struct {
        const char* what;
        bool monitorRead;
    } cases[] = {{"asked while the monitor is still being read", false}, {"waiting behind a set on its way", true}};
    for (const auto& c : cases) {
        SetUp();
        monitor().latency = 300;
        monitor().level = 70;
        start();
        if (c.monitorRead) {
            advanceClock(300);
            askBacklight(backlights(), key(), 20);
            advanceClock(350);  // read just before the first change; the set to 20 on its way
            ASSERT_EQ(setsTo(), std::vector<int>{20}) << c.what;
        }
        askBacklight(backlights(), key(), 40);
        raiseEvent(mainWindowSource, Event::displaysChanged);
        advanceClock(3000);

        EXPECT_EQ(monitor().level, 40) << c.what;
        ASSERT_FALSE(setsTo().empty()) << c.what;
        EXPECT_EQ(setsTo().back(), 40) << c.what;
        EXPECT_EQ(shown().percent, 40) << c.what;
        EXPECT_EQ(kept(), "70") << c.what;
    }
}

// A display change while one display's level is on its way back and the
// other's was back and then set anew: only the first is put back.
TEST_F(BacklightRun, ADisplayChangePutsALevelBackOnlyWhereThatWasPending) {
    addSecondDisplay();
    monitor(0).latency = 300;
    monitor(0).level = 20;
    monitor(1).level = 20;
    writeOriginalBacklight(key(0), 0, "60");
    writeOriginalBacklight(key(1), 0, "60");
    start();
    advanceClock(0);  // the second display's monitor is read; the first's read is on its way
    restoreBacklights(backlights());
    advanceClock(100);
    ASSERT_EQ(monitor(1).level, 60);
    askBacklight(backlights(), key(1), 30);  // the user's newer word for the second display
    advanceClock(100);
    ASSERT_EQ(monitor(1).level, 30);

    raiseEvent(mainWindowSource, Event::displaysChanged);
    advanceClock(3000);
    EXPECT_EQ(monitor(0).level, 60) << "its level was still to be put back";
    EXPECT_EQ(monitor(1).level, 30) << "no older restore overrides the newer level";
    EXPECT_EQ(setsTo(1), (std::vector<int>{60, 30}));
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
    EXPECT_TRUE(callsTo(1).empty()) << "neither read nor set";
}

}  // namespace
