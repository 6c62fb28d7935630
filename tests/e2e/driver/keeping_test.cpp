// The adjustment kept when Windows or another program puts its own ramp back.
// Wine never sends the power or session notifications itself; the driver sends
// the messages Windows would, to the program's main window.
#include <gtest/gtest.h>

#include <windows.h>
#include <wtsapi32.h>

#include "program_test.h"
#include "user_input.h"
#include "window_reading.h"

namespace {

using enum Control;

// Polls the display for a while; true once it shows the ramp.
bool displayShowsWithin(const Ramp& ramp, DWORD milliseconds) {
    DWORD end = GetTickCount() + milliseconds;
    for (;;) {
        if (rampDistance(readDisplayRamp(), ramp) <= displayTolerance) return true;
        if (static_cast<LONG>(end - GetTickCount()) <= 0) return false;
        pumpFor(100);
    }
}

struct Message {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

void PrintTo(const Message& m, std::ostream* out) {
    *out << m.name;
}

const Message displayChange{"DisplayChange", WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768)};
const Message resume{"Resume", WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0};
const Message resumeByUser{"ResumeByTheUser", WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0};
const Message unlock{"Unlock", WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 0};
const Message lock{"Lock", WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 0};

class Keeping : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        startApp();
        ASSERT_FALSE(HasFatalFailure());
        pressButton(control(nightButton));
        night = expectedRamp(captured, -15, -15, -15);
        ASSERT_LE(rampDistance(readDisplayRamp(), night), displayTolerance);
    }
    void TearDown() override { closeApp(); }

    // Windows, a driver or another program puts the display's own ramp back.
    void resetByOthers() { ASSERT_TRUE(writeDisplayRamp(captured)); }
    void send(const Message& m) { PostMessageW(window, m.message, m.wParam, m.lParam); }

    Ramp night{};
};

class KeepingAfter : public Keeping, public ::testing::WithParamInterface<Message> {};

TEST_P(KeepingAfter, TheMessageNightComesBackWithinThreeSeconds) {
    resetByOthers();
    send(GetParam());
    EXPECT_TRUE(displayShowsWithin(night, 3000));
    EXPECT_EQ(windowText(control(brightnessGroup)), L"亮度整体调节 [亮度:-30]");
}

INSTANTIATE_TEST_SUITE_P(, KeepingAfter, ::testing::Values(displayChange, resume, resumeByUser, unlock),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keeping, WithoutAnyMessageTheWatchdogBringsNightBackWithinItsPeriod) {
    resetByOthers();
    EXPECT_TRUE(displayShowsWithin(night, 6000));
}

TEST_F(Keeping, WhileLockedNothingIsWrittenAndUnlockCatchesUp) {
    send(lock);
    pumpFor(300);
    resetByOthers();
    send(displayChange);
    pumpFor(6000);  // longer than the watchdog's period
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance) << "nothing written while locked";

    send(unlock);
    EXPECT_TRUE(displayShowsWithin(night, 3000));
}

class KeepingAtNeutral : public ProgramTest {};

TEST_F(KeepingAtNeutral, AResetAndADisplayChangeLeaveTheOtherProgramsRampAlone) {
    startApp();
    pressButton(control(nightButton));
    pressButton(control(normalButton));  // back to neutral
    ASSERT_TRUE(writeDisplayRamp(gammaCurve(1 / 1.3)));
    const Ramp theirs = readDisplayRamp();

    PostMessageW(window, displayChange.message, displayChange.wParam, displayChange.lParam);
    PostMessageW(window, resume.message, resume.wParam, resume.lParam);
    pumpFor(6000);

    EXPECT_LE(rampDistance(readDisplayRamp(), theirs), displayTolerance);
    closeApp();
}

}  // namespace
