#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ramp.h"
#include "platform/toolkit.h"
#include "shell/program.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

namespace {

std::vector<std::uint16_t> gammaRamp(double gamma) {
    std::vector<std::uint16_t> ramp(768);
    for (int i = 0; i < 768; ++i)
        ramp[i] = static_cast<std::uint16_t>(65535.0 * std::pow((i % 256) / 255.0, gamma));
    return ramp;
}

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override { resetFake(); }
};

TEST_F(ProgramRun, IdleRunCapturesOnceAndRestoresTheCapturedRampAtClose) {
    fake.displayRamp = gammaRamp(1.25);
    fake.userSession = [] {
        EXPECT_TRUE(fake.rampWrites.empty());  // idling writes nothing
        fake.displayRamp = gammaRamp(0.5);     // another program changes the ramp meanwhile
        destroyMainWindow();                   // the user closes the window
    };

    programEntry();

    ASSERT_EQ(fake.rampWrites.size(), 1u);
    EXPECT_EQ(fake.displayRamp, gammaRamp(1.25));
    EXPECT_EQ(std::count(fake.log.begin(), fake.log.end(), "getDeviceGammaRamp"), 1);
    EXPECT_EQ(fake.exitCode, 0);
    EXPECT_EQ(fake.screenContextsHeld, 0);
}

TEST_F(ProgramRun, StepsRunInOrderAndTablesAreReleasedAtTheEnd) {
    fake.userSession = [] { destroyMainWindow(); };

    programEntry();

    std::vector<std::string> names = loggedCallNames();
    auto at = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_LT(at("atProgramEnd"), at("loadMainWindow"));
    EXPECT_LT(at("loadMainWindow"), at("getDeviceGammaRamp"));  // captured while the window is created
    EXPECT_LT(at("getDeviceGammaRamp"), at("runMessageLoop"));
    EXPECT_LT(at("setDeviceGammaRamp"), at("exitProgram"));     // restored while the window goes
    EXPECT_EQ(names.back(), "exitProgram");
    EXPECT_TRUE(programState().ramps.captured.empty());  // the end routine ran
    EXPECT_TRUE(programState().ramps.working.empty());
}

TEST_F(ProgramRun, FailedCaptureLeavesTheDisplayAloneAtClose) {
    fake.rampReadSucceeds = false;
    fake.userSession = [] { destroyMainWindow(); };

    programEntry();

    EXPECT_TRUE(fake.rampWrites.empty());
    EXPECT_EQ(fake.exitCode, 0);
}

}  // namespace
