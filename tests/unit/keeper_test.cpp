// The adjustment kept on the displays when Windows or another program puts its
// own ramp back: after events, a moment after them, between them; not fought
// for ever, not written while the session is locked, and nothing at all at
// neutral.
#include <gtest/gtest.h>

#include <functional>

#include "engine/keeper.h"
#include "shell/event_queue.h"
#include "shell/layout.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

namespace {

using enum Control;

// The display starts from its own non-identity ramp. The expected ramps are then visibly computed
// from this ramp rather than from a fixed one.
const GammaRamp calibrated = gammaRamp(1.25);

// The ramp Night should leave on this display: every channel offset by -15 from the calibrated
// ramp.
GammaRamp night() {
    return computeRamp(calibrated, {-15, -15, -15});
}

// Raises the event from the main window's source, which is the path the system notifications take
// into the queue.
void event(Event which, int argument = 0) {
    raiseEvent(mainWindowSource, which, argument);
}

// A session change arrives as one event whose argument carries the SessionChange value as an int.
void session(SessionChange change) {
    event(Event::sessionChanged, static_cast<int>(change));
}

class Keeper : public ::testing::Test {
protected:
    // Each test begins with the display at calibrated and the window loaded through raiseEvent, so
    // events and timers run through the real queue.
    void SetUp() override {
        resetFake();
        fake.display().ramp = calibrated;
        loadMainWindow(mainWindowLayout, raiseEvent);
    }

    // Windows, a driver or another program puts the display's own ramp back.
    static void resetByOthers() { otherProgramWrites(fake.display(), calibrated); }

    // A timer counts as running only while the fake holds an entry for it. A stopped timer has no
    // entry.
    static bool timerRunning(int timer) { return fake.timers.count(timer) == 1; }
};

struct Trigger {
    const char* name;
    Event event;
    int argument;
};

// Makes failure messages and parameter listings show a trigger by its name.
void PrintTo(const Trigger& t, std::ostream* out) {
    *out << t.name;
}

// The four events after which the keeper must put the adjustment back at once. Both parameterised
// tests below run once for each of them.
const Trigger triggers[] = {
    {"DisplayChange", Event::displaysChanged, 0},
    {"ResumeOrDisplayOn", Event::displaysWoke, 0},
    {"Unlock", Event::sessionChanged, static_cast<int>(SessionChange::unlocked)},
    {"ConsoleOrRemoteConnect", Event::sessionChanged, static_cast<int>(SessionChange::connected)},
};

class EachTrigger : public Keeper, public ::testing::WithParamInterface<Trigger> {};

// Night is set, another program resets the ramp, and then the trigger fires. Night's ramp must be
// back immediately, and the caption must still show Night's brightness.
TEST_P(EachTrigger, BringsTheAdjustmentBackAtOnce) {
    userClicks(nightButton);
    resetByOthers();

    event(GetParam().event, GetParam().argument);

    EXPECT_EQ(fake.display().ramp, night());
    EXPECT_EQ(fake.texts[indexOf(brightnessGroup)], "亮度整体调节 [亮度:-30]");
}

// At neutral the program owes the display nothing. timersStarted counts starts, so even a timer
// that was started and then stopped within the minute would fail this test.
TEST_P(EachTrigger, AtNeutralWritesNothingAndStartsNoTimer) {
    userClicks(nightButton);
    userClicks(normalButton);  // back to neutral
    otherProgramWrites(fake.display(), gammaRamp(0.6));
    fake.display().writes.clear();
    fake.timersStarted = 0;

    event(GetParam().event, GetParam().argument);
    advanceClock(60'000);

    EXPECT_EQ(fake.display().ramp, gammaRamp(0.6)) << "the other program's ramp is left alone";
    EXPECT_TRUE(fake.display().writes.empty());
    EXPECT_EQ(fake.timersStarted, 0);
    EXPECT_TRUE(fake.timers.empty());
}

INSTANTIATE_TEST_SUITE_P(, EachTrigger, ::testing::ValuesIn(triggers),
                         [](const auto& info) { return std::string(info.param.name); });

// Left idle at neutral for ten minutes, the program starts no timer and reads no ramp beyond the
// reads made at load.
TEST_F(Keeper, AnIdleRunAtNeutralRunsNoTimerAndReadsNothing) {
    const int readsAtStart = loggedCount("getDeviceGammaRamp");
    advanceClock(10 * 60'000);
    EXPECT_EQ(fake.timersStarted, 0);
    EXPECT_EQ(loggedCount("getDeviceGammaRamp"), readsAtStart);
}

// advanceTo turns offsets measured from the event into clock advances. Each reset by others lands
// before the next re-check at 500, 1000 or 3000 ms, and each re-check must repair it.
TEST_F(Keeper, LooksAgainAMomentAfterAnEventBecauseDriversResetLate) {
    userClicks(nightButton);
    event(Event::displaysWoke);
    ASSERT_TRUE(timerRunning(recheckTimer));
    const std::uint64_t start = fake.now;
    auto advanceTo = [start](std::uint64_t at) { advanceClock(start + at - fake.now); };

    // The driver resets after each of its notifications: each re-check repairs it.
    const std::pair<std::uint64_t, std::uint64_t> resetThenRecheck[] = {{300, 500}, {800, 1000}, {2500, 3000}};
    for (auto [resetAt, recheckAt] : resetThenRecheck) {
        advanceTo(resetAt);
        resetByOthers();
        advanceTo(recheckAt);
        EXPECT_EQ(fake.display().ramp, night()) << "after the reset at " << resetAt << " ms";
    }
    EXPECT_FALSE(timerRunning(recheckTimer)) << "three re-checks, then only the watchdog";
    EXPECT_TRUE(timerRunning(watchdogTimer));
}

// Reads are sampled every 100 ms for 3500 ms, which ends before the watchdog's first look. Only
// the re-checks should show, at 500, 1000 and 3000 ms after the event.
TEST_F(Keeper, TheReChecksFallAtHalfASecondOneSecondAndThreeSeconds) {
    userClicks(nightButton);
    fake.log.clear();
    const std::uint64_t start = fake.now;
    event(Event::displaysChanged);
    std::vector<std::uint64_t> looks;
    for (int step = 0; step < 35; ++step) {  // before the watchdog's first look
        const int reads = loggedCount("getDeviceGammaRamp");
        advanceClock(100);
        if (loggedCount("getDeviceGammaRamp") > reads) looks.push_back(fake.now - start);
    }
    EXPECT_EQ(looks, (std::vector<std::uint64_t>{500, 1000, 3000}));
}

TEST_F(Keeper, BetweenEventsTheWatchdogPutsTheAdjustmentBackWithinItsPeriod) {
    userClicks(nightButton);
    ASSERT_TRUE(timerRunning(watchdogTimer));
    // The watchdog must look at least every 5 s. One period after a reset by others, Night is
    // back.
    EXPECT_LE(fake.timers[watchdogTimer].interval, 5000u);

    resetByOthers();
    advanceClock(fake.timers[watchdogTimer].interval);

    EXPECT_EQ(fake.display().ramp, night());
}

// Sixty seconds at a 4000 ms period gives 60000 / 4000 = 15 reads. There are no writes, because
// the ramp read back still matches.
TEST_F(Keeper, WhileAdjustedTheWatchdogReadsEachDisplayAFewTimesAMinute) {
    userClicks(nightButton);
    const int reads = loggedCount("getDeviceGammaRamp");
    const int writes = static_cast<int>(fake.display().writes.size());
    advanceClock(60'000);
    EXPECT_EQ(loggedCount("getDeviceGammaRamp") - reads, 15) << "every 4 s";
    EXPECT_EQ(static_cast<int>(fake.display().writes.size()), writes) << "and writes nothing while nothing changed";
}

// Every overwrite is followed by exactly one watchdog period. All but the last are repaired; after
// the last, all timers stop. From then on, events are ignored until the user's next adjustment,
// which writes again and restarts the watchdog.
TEST_F(Keeper, AProgramThatKeepsOverwritingIsLeftAloneUntilTheNextAdjustment) {
    userClicks(nightButton);
    const GammaRamp theirs = gammaRamp(0.6);
    const unsigned period = watchdogPeriodMilliseconds;
    for (int overwrite = 1; overwrite <= overwritesBeforeGivingUp; ++overwrite) {
        otherProgramWrites(fake.display(), theirs);
        advanceClock(period);
        if (overwrite < overwritesBeforeGivingUp) {
            EXPECT_EQ(fake.display().ramp, night()) << "put back " << overwrite;
        }
    }
    EXPECT_EQ(fake.display().ramp, theirs) << "the third time within 30 s it stays theirs";
    EXPECT_TRUE(fake.timers.empty());

    event(Event::displaysWoke);
    advanceClock(60'000);
    EXPECT_EQ(fake.display().ramp, theirs) << "not even after events";

    userClicks(nightButton);  // the user's next adjustment
    EXPECT_EQ(fake.display().ramp, night());
    EXPECT_TRUE(timerRunning(watchdogTimer));
}

// keepsEightBits makes the fake keep a coarser ramp than the one written, so the ramp read back
// never equals night(). Over ten minutes this mismatch must cause no rewrite and must not make the
// keeper give up.
TEST_F(Keeper, ADisplayThatKeepsEightBitsIsNotMistakenForAnOverwrite) {
    fake.display().keepsEightBits = true;
    userClicks(nightButton);
    ASSERT_NE(fake.display().ramp, night()) << "the display keeps less than was written";
    const std::size_t writes = fake.display().writes.size();

    advanceClock(10 * 60'000);

    EXPECT_EQ(fake.display().writes.size(), writes);
    EXPECT_FALSE(programState().displays.keeper.gaveUp);
    EXPECT_TRUE(timerRunning(watchdogTimer));
}

// The adjusted display goes away, and the only new display cannot be read, so it is never
// adjusted. With nothing left to keep, every timer must stop.
TEST_F(Keeper, TheWatchdogStopsWhenTheLastAdjustedDisplayGoes) {
    userClicks(nightButton);
    fake.display().connected = false;
    fake.displays.push_back(secondDisplay(gammaRamp(0.9)));
    fake.display(1).reads = false;  // not usable: never adjusted

    event(Event::displaysChanged);

    EXPECT_TRUE(fake.timers.empty());
}

// Overwrites 20 s apart are each repaired. Only the count within the 30 s window from the earlier
// test leads the keeper to give up.
TEST_F(Keeper, OverwritesFarApartAreNotAFight) {
    userClicks(nightButton);
    for (int overwrite = 0; overwrite < 5; ++overwrite) {
        otherProgramWrites(fake.display(), gammaRamp(0.6));
        advanceClock(20'000);
        EXPECT_EQ(fake.display().ramp, night()) << "overwrite " << overwrite;
    }
}

// Locking stops the timers. A reset, the slot-2 hotkey, two display events and a minute then
// produce no write. On unlock the latest choice, +25 per channel, is applied at once.
TEST_F(Keeper, NothingIsWrittenWhileTheSessionIsLockedAndItCatchesUpOnUnlock) {
    userClicks(nightButton);
    fake.display().writes.clear();
    session(SessionChange::locked);
    EXPECT_TRUE(fake.timers.empty());

    resetByOthers();
    hotkeyArrives(programState().keys.registered.ids[2]);  // Game, pressed on the lock screen
    event(Event::displaysWoke);
    event(Event::displaysChanged);
    advanceClock(60'000);
    EXPECT_TRUE(fake.display().writes.empty());
    EXPECT_EQ(fake.display().ramp, calibrated);

    session(SessionChange::unlocked);
    EXPECT_EQ(fake.display().ramp, computeRamp(calibrated, {25, 25, 25}));
}

// A connect that returns to the lock screen counts as still locked, so only the later unlock
// writes Night again.
TEST_F(Keeper, AConnectWhileTheSessionIsStillLockedWritesNothing) {
    userClicks(nightButton);
    session(SessionChange::locked);
    session(SessionChange::disconnected);
    resetByOthers();
    fake.display().writes.clear();

    session(SessionChange::connected);  // back to the lock screen
    advanceClock(60'000);
    EXPECT_TRUE(fake.display().writes.empty());

    session(SessionChange::unlocked);
    EXPECT_EQ(fake.display().ramp, night());
}

// Normal chosen while locked is not written, so Night stays on the display. Unlock then writes the
// calibrated ramp and, at neutral, leaves no timer running.
TEST_F(Keeper, AReturnToNeutralWhileLockedIsCaughtUpToo) {
    userClicks(nightButton);
    session(SessionChange::locked);
    userClicks(normalButton);
    ASSERT_EQ(fake.display().ramp, night());
    session(SessionChange::unlocked);
    EXPECT_EQ(fake.display().ramp, calibrated);
    EXPECT_TRUE(fake.timers.empty());
}

// Game is refused, so the display keeps Night. The watchdog must not retry the refused write in a
// loop; the next event, here an unlock, writes Game once the display accepts writes again.
TEST_F(Keeper, ARefusedDisplayIsTriedAgainAtEventsNotBetweenThem) {
    userClicks(nightButton);
    fake.display().refusesAll = true;
    userClicks(gameButton);  // refused: the display keeps Night
    fake.display().writes.clear();

    advanceClock(60'000);
    EXPECT_TRUE(fake.display().writes.empty()) << "no loop of refused writes";

    fake.display().refusesAll = false;
    session(SessionChange::unlocked);
    EXPECT_EQ(fake.display().ramp, computeRamp(calibrated, {25, 25, 25}));
}

// The refused way back still counts as owed. The next event writes the calibrated ramp, and
// because the target is neutral, no timer is started.
TEST_F(Keeper, AWayBackToNeutralThatWasRefusedIsTriedAgainAtTheNextEvent) {
    userClicks(nightButton);
    fake.display().refusesAll = true;
    userClicks(normalButton);
    ASSERT_EQ(fake.display().ramp, night()) << "the display kept Night";
    fake.display().refusesAll = false;
    fake.timersStarted = 0;

    event(Event::displaysWoke);

    EXPECT_EQ(fake.display().ramp, calibrated);
    EXPECT_EQ(fake.timersStarted, 0) << "still no timer at neutral";
}

// Display 0 refuses Normal and keeps Night, while display 1 goes back to its own ramp. A colour
// tool then writes display 1. At the next event only display 0 is written.
TEST_F(Keeper, AtNeutralARefusedWayBackIsTriedAgainWithoutTouchingAnotherDisplay) {
    fake.displays.push_back(secondDisplay(gammaRamp(0.9)));
    event(Event::displaysChanged);
    userClicks(nightButton);
    fake.display(0).refusesAll = true;
    userClicks(normalButton);  // the first display keeps Night; the second is back
    ASSERT_EQ(fake.display(1).ramp, gammaRamp(0.9));
    fake.display(0).refusesAll = false;
    otherProgramWrites(fake.display(1), gammaRamp(0.5));  // a colour tool, at neutral
    fake.display(1).writes.clear();

    event(Event::displaysWoke);

    EXPECT_EQ(fake.display(0).ramp, calibrated);
    EXPECT_TRUE(fake.display(1).writes.empty()) << "owed nothing: its ramp is another program's business";
    EXPECT_EQ(fake.display(1).ramp, gammaRamp(0.5));
}

// The new display gets Night computed from its own 0.9 ramp, not from the first display's ramp.
// Destroying the window gives each display its own ramp back and stops every timer.
TEST_F(Keeper, ADisplayThatComesDuringAnAdjustmentGetsItFromItsOwnRamp) {
    userClicks(nightButton);
    fake.displays.push_back(secondDisplay(gammaRamp(0.9)));

    event(Event::displaysChanged);

    EXPECT_EQ(fake.display(1).ramp, computeRamp(gammaRamp(0.9), {-15, -15, -15}));
    EXPECT_EQ(fake.display(0).ramp, night());
    destroyMainWindow();
    EXPECT_EQ(fake.display(0).ramp, calibrated);
    EXPECT_EQ(fake.display(1).ramp, gammaRamp(0.9));
    EXPECT_TRUE(fake.timers.empty()) << "no timer outlives the window";
}

}  // namespace
