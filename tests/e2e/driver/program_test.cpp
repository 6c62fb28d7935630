/*
 * Each scenario puts a gamma 1/0.8 ramp on the display and records it before the program runs;
 * closeApp then requires exit code 0 and that recorded ramp back.
 */
#include "program_test.h"

#include "window_reading.h"

void ProgramTest::SetUp() {
    ASSERT_TRUE(writeDisplayRamp(gammaCurve(1 / 0.8)));
    captured = readDisplayRamp();
}

void ProgramTest::startApp() {
    app.start();
    // A failure inside app.start() ends the start here, before the window handle is taken.
    ASSERT_FALSE(HasFailure());
    window = app.window();
    SetForegroundWindow(window);
    pumpFor(300);
}

void ProgramTest::closeApp() {
    app.clickCloseButton();
    EXPECT_EQ(app.waitForExit(), 0u);
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance) << "the captured ramp is back";
}

HWND ProgramTest::control(Control which) const {
    return controlAt(window, which);
}

bool ProgramTest::ticked(Control checkbox) const {
    return ::ticked(control(checkbox));
}
