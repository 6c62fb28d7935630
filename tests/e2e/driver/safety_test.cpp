// What a real desktop does to a tool like this: a second start, a kill, a
// crash. The display's ramp is read back after each.
#include <gtest/gtest.h>

#include "command_process.h"
#include "engine/colour_temperature.h"
#include "program_test.h"
#include "user_input.h"
#include "window_reading.h"

namespace {

using enum Control;

// Every test starts the program and puts it on Night, so the display differs from the captured
// ramp before each disturbance.
class Safety : public ProgramTest {
protected:
    // Night is the captured ramp moved by -15 on each channel, so checks follow whatever ramp was
    // captured.
    Ramp night() const { return expectedRamp(captured, -15, -15, -15); }

    void startWithNight() {
        startApp();
        ASSERT_FALSE(HasFatalFailure());
        pressButton(control(nightButton));
        ASSERT_LE(rampDistance(readDisplayRamp(), night()), displayTolerance);
    }
};

TEST_F(Safety, ASecondStartShowsTheRunningWindowAndLeavesTheScreenAlone) {
    startWithNight();
    const std::wstring elsewhere = app.folder() + L"\\elsewhere";
    CreateDirectoryW(elsewhere.c_str(), nullptr);
    // A second copy in another folder, with a space in its name; at the end its folder must hold
    // no Save.ini.
    ASSERT_TRUE(CopyFileW(app.exePath().c_str(), (elsewhere + L"\\another copy.exe").c_str(), FALSE));

    for (const std::wstring& copy : {app.exePath(), elsewhere + L"\\another copy.exe"}) {
        SCOPED_TRACE(narrowPath(copy));
        // Hidden before each run, so the check below can see the second start bring the first
        // window back.
        clickMinimiseButton(window);
        ASSERT_FALSE(IsWindowVisible(window)) << "hidden in the tray";

        const DWORD started = GetTickCount();
        EXPECT_EQ(runToExit(copy, 10000), 0u);
        // Unsigned subtraction gives the right elapsed time even across a tick-count wrap.
        EXPECT_LT(GetTickCount() - started, 5000u) << "within a few seconds";
        // Polls up to 5 s for the window to be visible, restored and in front, because it may
        // finish showing after the copy has exited.
        const ULONGLONG shownBy = GetTickCount64() + 5000;
        while (!(IsWindowVisible(window) && !IsIconic(window) && GetForegroundWindow() == window) &&
               GetTickCount64() < shownBy)
            pumpFor(50);

        EXPECT_TRUE(IsWindowVisible(window) && !IsIconic(window)) << "the first window is shown";
        EXPECT_EQ(GetForegroundWindow(), window) << "in front";
        EXPECT_EQ(mainWindowCount(), 1);
        EXPECT_LE(rampDistance(readDisplayRamp(), night()), displayTolerance) << "still Night";
        // Night leaves the slider at 70, so the second start changed nothing in the running
        // program.
        EXPECT_EQ(sliderPosition(control(brightnessSlider)), 70);
    }
    EXPECT_EQ(GetFileAttributesW((elsewhere + L"\\Save.ini").c_str()), INVALID_FILE_ATTRIBUTES)
        << "the second copy wrote no settings";
    closeApp();
}

TEST_F(Safety, AKillWithNightIsUndoneAtTheNextStartAndNeverCompounds) {
    startWithNight();
    app.kill();
    // A kill gives the program no chance to restore, so Night stays on the display until the next
    // start.
    EXPECT_LE(rampDistance(readDisplayRamp(), night()), displayTolerance) << "a kill leaves the ramp";

    startApp();
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance) << "the original is back at start";
    EXPECT_EQ(sliderPosition(control(brightnessSlider)), 100);
    pressButton(control(nightButton));
    // Night must be built on the captured ramp; had the leftover Night been taken as the original,
    // the ramp would be darker still.
    EXPECT_LE(rampDistance(readDisplayRamp(), night()), displayTolerance) << "Night of the original, not of Night";
    app.kill();

    startApp();
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance) << "a second kill does not compound";
    EXPECT_EQ(sliderPosition(control(brightnessSlider)), 100);
    closeApp();
}

TEST_F(Safety, AKillWithAWarmNightIsUndoneAtTheNextStart) {
    startWithNight();
    // A separate run of the executable with --temperature changes the running program; the
    // expected ramp is Night times the 3000 K factors.
    EXPECT_EQ(runCommand(app.exePath(), L"--temperature 3000").exitCode, 0u);
    const Ramp warmNight = warmedRamp(night(), factorsForColourTemperature(3000));
    ASSERT_LE(rampDistance(readDisplayRamp(), warmNight), displayTolerance);
    app.kill();
    EXPECT_LE(rampDistance(readDisplayRamp(), warmNight), displayTolerance) << "a kill leaves the warm ramp";

    startApp();
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance) << "known as the program's own: the original back";
    closeApp();
}

TEST_F(Safety, AfterAKillAnotherProgramsRampIsLeftAloneAndRestoredAtClose) {
    startWithNight();
    app.kill();
    // Gamma 1/1.3 written after the kill stands for a ramp the program did not make itself.
    ASSERT_TRUE(writeDisplayRamp(gammaCurve(1 / 1.3)));  // another program, after the kill
    const Ramp theirs = readDisplayRamp();

    startApp();
    // Waits so that any restore done late at start would show up before the check.
    pumpFor(500);
    EXPECT_LE(rampDistance(readDisplayRamp(), theirs), displayTolerance) << "left alone at start";
    pressButton(control(nightButton));
    EXPECT_LE(rampDistance(readDisplayRamp(), expectedRamp(theirs, -15, -15, -15)), displayTolerance);
    // The program now holds theirs as its original, so closeApp must compare against it.
    captured = theirs;  // the program's original now
    closeApp();
}

TEST_F(Safety, ACrashLeavesTheOriginalRampOnTheDisplay) {
    startWithNight();
    app.crash();
    // STILL_ACTIVE is what a live process reports, so any other value means it ended.
    EXPECT_NE(app.waitForExit(), STILL_ACTIVE) << "the crashed process dies; nothing holds it";
    EXPECT_FALSE(app.running());
    // Unlike a kill, a crash gets the original ramp back without a restart.
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance) << "the original is back";

    startApp();  // and the next start finds nothing to undo
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance);
    closeApp();
}

}  // namespace
