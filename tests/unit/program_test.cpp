// A whole run of the program: its steps in order, one instance per session,
// and what a crash leaves on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/crash.h"
#include "platform/toolkit.h"
#include "shell/event_queue.h"
#include "shell/program.h"
#include "integration/schedule_settings.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

namespace {

using enum Control;

// Fixture for whole runs of programEntry against the shared fake: each test scripts the user's
// part in fake.userSession, which runs from inside programEntry, and checks the fake's log and
// state once the entry returns.
class ProgramRun : public ::testing::Test {
protected:
    // resetFake clears the shared fake, so log entries, displays and files from one test never
    // reach the next.
    void SetUp() override { resetFake(); }

    // Index of the first logged call with this name, or the log's length when it was never made,
    // which sorts after every logged call.
    static std::ptrdiff_t at(const std::string& name) {
        std::vector<std::string> names = loggedCallNames();
        return std::find(names.begin(), names.end(), name) - names.begin();
    }
};

TEST_F(ProgramRun, AnIdleRunLeavesWhatAnotherProgramWroteMeanwhileAtClose) {
    // A non-identity ramp at start, so a write of the captured ramp at close could be told apart
    // from the other program's 0.5 ramp.
    fake.display().ramp = gammaRamp(1.25);
    fake.userSession = [] {
        EXPECT_TRUE(fake.display().writes.empty());  // idling writes nothing
        EXPECT_EQ(loggedCount("getDeviceGammaRamp"), 1) << "read once, at start";
        // The calibration loader, racing the start at logon, or a colour tool.
        otherProgramWrites(fake.display(), gammaRamp(0.5));
        // Closing the main window is what lets programEntry go on to its close steps and return.
        destroyMainWindow();
    };

    programEntry();

    // The session adjusted nothing, so the close leaves the other program's ramp; contextsHeld at
    // zero shows every screen context opened was given back.
    EXPECT_TRUE(fake.display().writes.empty()) << "never adjusted: nothing of the program's to undo";
    EXPECT_EQ(fake.display().ramp, gammaRamp(0.5));
    EXPECT_EQ(fake.exitCode, 0);
    EXPECT_EQ(fake.contextsHeld, 0);
}

TEST_F(ProgramRun, StepsRunInOrder) {
    fake.userSession = [] {
        userClicks(nightButton);
        destroyMainWindow();
    };

    programEntry();

    // at() finds first occurrences only, so each check here fixes the first time a call is made,
    // not any later one.
    EXPECT_LT(at("claimSingleInstance"), at("listDisplays")) << "one instance before anything reads the display";
    EXPECT_LT(at("restoreRampsOnCrash"), at("loadMainWindow"));
    EXPECT_LT(at("loadMainWindow"), at("getDeviceGammaRamp"));  // captured while the window is created
    EXPECT_LT(at("getDeviceGammaRamp"), at("registerHotkey"));
    EXPECT_LT(at("getDeviceGammaRamp"), at("runMessageLoop"));
    const std::vector<std::string> names = loggedCallNames();
    // Searching from the back finds the last ramp write; its base() is one past it, so a last
    // write at index 5 is compared as 6.
    const auto lastWrite = std::find(names.rbegin(), names.rend(), "setDeviceGammaRamp");
    const auto firstFlagWrite = std::find(names.begin(), names.end(), "iniWrite");
    // The Night click must have led to at least one ramp write, or base() below would stand on
    // rend().
    ASSERT_NE(lastWrite, names.rend());
    EXPECT_LT(lastWrite.base() - names.begin(), firstFlagWrite - names.begin())
        << "the display restored while the window goes, before the flags are written";
    EXPECT_EQ(loggedCallNames().back(), "exitProgram");
}

// The window shows as soon as its controls show the state: the shell's slow
// calls, and a command the process was started with, come after its first
// frame, once it waits for input. The schedule comes before it, since it decides where the slider stands.
TEST_F(ProgramRun, TheFirstFrameWaitsOnlyForWhatItShows) {
    writeStoredSchedule({"Yes", "00:00", "23:59", "", "", "0", ""});  // night all day but a minute
    fakeWindowFromLayout();
    // The test calls the creation, first-show and waits-for-input steps itself, one at a time, to
    // see what each has done before the next.
    onMainWindowCreated(programState());
    EXPECT_EQ(loggedCount("setTrayIcon") + loggedCount("createShortcut"), 0) << "no shell work before the first frame";
    EXPECT_EQ(fake.sliderPositions[indexOf(brightnessSlider)], 70) << "the schedule's Night, in the first frame";
    // The three hotkeys are registered already at creation, unlike the tray icon and the shortcut.
    EXPECT_EQ(loggedCount("registerHotkey"), 3);
    onMainWindowFirstShown(programState());
    EXPECT_EQ(loggedCount("setTrayIcon") + loggedCount("createShortcut"), 0)
        << "the shell's slow calls wait until the window waits for input";
    onMainWindowWaitsForInput(programState());
    EXPECT_TRUE(fake.trayIconPresent);
    EXPECT_EQ(fake.shortcuts.size(), 1u);
}

TEST_F(ProgramRun, ACommandAtStartComesAfterTheRestOfTheStartAndHoldsAgainstTheSchedule) {
    writeStoredSchedule({"Yes", "00:00", "23:59", "", "", "0", ""});  // night all day but a minute
    // The command gives the slider 150, against the 70 the all-day schedule would give.
    fake.arguments = {"--game"};
    fake.userSession = [] {
        EXPECT_EQ(fake.sliderPositions[indexOf(brightnessSlider)], 150) << "the command, not the schedule's Night";
        // An hour passes inside the night window; the slider must still stand at the command's
        // 150.
        advanceClock(60 * 60 * 1000);
        EXPECT_EQ(fake.sliderPositions[indexOf(brightnessSlider)], 150) << "held while the night lasts";
        destroyMainWindow();
    };
    programEntry();

    // Matches a whole logged call with its arguments, where at() matches names only; an absent
    // call gives the log's size, which the ASSERT_LT next refuses.
    const auto entry = [](const std::string& call) {
        return std::find(fake.log.begin(), fake.log.end(), call) - fake.log.begin();
    };
    const std::ptrdiff_t game = entry("setSliderPosition(brightnessSlider,150)");
    ASSERT_LT(game, std::ssize(fake.log));
    // The shortcut is made once the window waits for input, so the command's slider write coming
    // after it shows the command is applied after the rest of the start.
    EXPECT_LT(at("createShortcut"), game);
}

TEST_F(ProgramRun, FailedCaptureLeavesTheDisplayAloneAtClose) {
    // Neither the display nor the whole screen can be read, so nothing is captured and there is no
    // original to write back, though Night is clicked.
    fake.display().reads = false;
    fake.wholeScreen.reads = false;
    fake.userSession = [] {
        userClicks(nightButton);
        destroyMainWindow();
    };

    programEntry();

    EXPECT_TRUE(fake.display().writes.empty());
    EXPECT_TRUE(fake.wholeScreen.writes.empty());
    EXPECT_EQ(fake.exitCode, 0);
}

// The running copy holds the claim; run as administrator, it holds it in a
// way an ordinary second start may not even open.
class ASecondStart : public ProgramRun, public ::testing::WithParamInterface<InstanceClaim> {};

TEST_P(ASecondStart, HandsOverWithoutTouchingAnything) {
    // The parameter picks how the claim fails: heldByAnother for an ordinary running copy, denied
    // for one this start may not open.
    fake.anotherInstanceRunning = true;
    fake.instanceClaim = GetParam();
    const GammaRamp dimmed = gammaRamp(1.6);  // the first instance's Night
    fake.display().ramp = dimmed;

    programEntry();

    // Comparing the whole log rather than a few positions shows that no other call was made at
    // all.
    EXPECT_EQ(loggedCallNames(),
              (std::vector<std::string>{"commandLineArguments", "claimSingleInstance", "showRunningInstance",
                                        "exitProgram"}))
        << "no display, settings file, registry, shortcut or window";
    EXPECT_EQ(fake.exitCode, 0);
    EXPECT_EQ(fake.display().ramp, dimmed);
    EXPECT_TRUE(fake.files.empty());
    EXPECT_FALSE(std::filesystem::exists(fake.runDirectory + "/Save.ini"));
}

INSTANTIATE_TEST_SUITE_P(, ASecondStart, ::testing::Values(InstanceClaim::heldByAnother, InstanceClaim::denied),
                         [](const auto& info) {
                             // Gives each case a readable test name in place of its index.
                             return std::string(info.param == InstanceClaim::denied ? "ElevatedCopy" : "OrdinaryCopy");
                         });

TEST_F(ProgramRun, AStartThatCannotTellWhetherAnotherCopyRunsRunsAllTheSame) {
    fake.instanceClaim = InstanceClaim::unknown;  // better a second copy than none
    fake.userSession = [] { destroyMainWindow(); };
    programEntry();
    // No hand-over, and the window loaded once: the start goes on as if it were alone.
    EXPECT_EQ(loggedCount("showRunningInstance"), 0);
    EXPECT_EQ(loggedCount("loadMainWindow"), 1);
}

TEST_F(ProgramRun, TheRunningInstanceComesForwardWhenAnotherStarts) {
    fake.userSession = [] {
        userClicks(nightButton);
        userMinimisesWindow();  // hidden in the tray
        ASSERT_FALSE(fake.visible);
        raiseEvent(mainWindowSource, Event::showRequested);
        EXPECT_TRUE(fake.visible);
        EXPECT_EQ(fake.windowState, WindowState::normal);
        EXPECT_FALSE(fake.trayIconPresent) << "as 显示 would";
        EXPECT_EQ(fake.broughtToFront, 1);
        EXPECT_EQ(fake.sliderPositions[indexOf(brightnessSlider)], 70) << "the adjustment stays";

        raiseEvent(mainWindowSource, Event::showRequested);  // shown already: only to the front
        EXPECT_TRUE(fake.visible);
        EXPECT_EQ(fake.broughtToFront, 2);
        destroyMainWindow();
    };
    programEntry();
    EXPECT_EQ(fake.exitCode, 0);
}

TEST_F(ProgramRun, ACrashPutsTheOriginalRampBackBeforeTheProcessDies) {
    const GammaRamp original = gammaRamp(1.25);
    fake.display().ramp = original;
    // Static, so the session lambda, which captures nothing, can keep the crash's calls for the
    // check after programEntry returns.
    static std::vector<std::string> crashCalls;
    fake.userSession = [] {
        userClicks(nightButton);
        ASSERT_NE(fake.display().ramp, gammaRamp(1.25));
        // Clearing the log first leaves only the calls the crash itself makes.
        fake.log.clear();
        crashProgram();
        crashCalls = loggedCallNames();
    };

    programEntry();

    EXPECT_EQ(fake.display().ramp, original);
    EXPECT_EQ(crashCalls, std::vector<std::string>{"setDeviceGammaRamp"})
        << "one write per display through the context kept open: no context made or given back, no read, "
           "no dialog of ours, and the record stays for the next start";
}

TEST_F(ProgramRun, ACrashOfARunThatNeverAdjustedLeavesWhatAnotherProgramWrote) {
    fake.userSession = [] {
        // The other program writes before any adjustment, so the run has nothing of its own on the
        // display and the crash must not put the captured ramp over theirs.
        otherProgramWrites(fake.display(), gammaRamp(0.5));
        crashProgram();
    };
    programEntry();
    EXPECT_TRUE(fake.display().writes.empty());
    EXPECT_EQ(fake.display().ramp, gammaRamp(0.5));
}

TEST_F(ProgramRun, ACrashWithNoUsableDisplayWritesNothing) {
    fake.display().reads = false;
    fake.wholeScreen.reads = false;
    fake.userSession = [] {
        // Reads work again after the start, but nothing was captured then, so the crash has no
        // original to write.
        fake.display().reads = fake.wholeScreen.reads = true;  // readable now, but not captured
        crashProgram();
    };
    programEntry();
    EXPECT_TRUE(fake.display().writes.empty());
    EXPECT_TRUE(fake.wholeScreen.writes.empty());
}

TEST_F(ProgramRun, ACrashBeforeTheDisplaysAreCapturedWritesNothing) {
    // Installing the handler with no programEntry gives a crash with no display captured at all.
    restoreRampsOnCrash();  // as the entry installs it, before the window exists
    crashProgram();
    EXPECT_TRUE(fake.display().writes.empty());
    EXPECT_TRUE(fake.wholeScreen.writes.empty());
}

TEST_F(ProgramRun, ACrashAfterADisplayCameWritesItsOriginalBackToo) {
    fake.userSession = [] {
        userClicks(nightButton);
        // A second display arrives while Night is on; the ASSERT shows the adjustment reached it,
        // so the crash must also put back the ramp it had on arrival.
        fake.displays.push_back(secondDisplay(gammaRamp(0.9)));
        raiseEvent(mainWindowSource, Event::displaysChanged);
        ASSERT_NE(fake.display(1).ramp, gammaRamp(0.9));
        crashProgram();
    };
    programEntry();
    // Display 0 goes back to the ramp it had at start, which after resetFake is the identity ramp.
    EXPECT_EQ(fake.display(0).ramp, identityRamp());
    EXPECT_EQ(fake.display(1).ramp, gammaRamp(0.9));
}

}  // namespace
