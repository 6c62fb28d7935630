#include <gtest/gtest.h>

#include "engine/ramp.h"
#include "tests/fake/fake.h"

namespace {

class RampTables : public ::testing::Test {
protected:
    void SetUp() override {
        resetFake();
        initRampTables();
    }
};

std::vector<std::uint16_t> rampWithHighEntries() {
    std::vector<std::uint16_t> ramp(768);
    for (int i = 0; i < 768; ++i) ramp[i] = static_cast<std::uint16_t>(65535 - i * 37);  // mostly above 32767
    return ramp;
}

TEST_F(RampTables, StartEmptyAndAllocateZeroFilledWhateverTheyHeld) {
    EXPECT_TRUE(capturedRamp.empty());
    EXPECT_TRUE(workingRamp.empty());

    capturedRamp.assign(768, 4242);
    workingRamp.assign(5, 7);
    allocateRampTables();

    EXPECT_EQ(capturedRamp, GammaRamp(768, 0));
    EXPECT_EQ(workingRamp, GammaRamp(768, 0));
}

TEST_F(RampTables, CaptureThenRestoreWritesBackExactlyWhatWasRead) {
    fake.displayRamp = rampWithHighEntries();
    allocateRampTables();
    captureDisplayRamp();

    fake.displayRamp.assign(768, 1);  // another program changes the display meanwhile
    restoreCapturedRamp();

    ASSERT_EQ(fake.rampWrites.size(), 1u);
    EXPECT_EQ(fake.rampWrites[0], rampWithHighEntries());
    EXPECT_EQ(fake.displayRamp, rampWithHighEntries());
    EXPECT_EQ(fake.screenContextsHeld, 0);
    EXPECT_EQ(loggedCallNames(),
              (std::vector<std::string>{"getScreenContext", "getDeviceGammaRamp", "releaseScreenContext",
                                        "getScreenContext", "setDeviceGammaRamp", "releaseScreenContext"}));
}

TEST_F(RampTables, CaptureDoesNotWriteTheWorkingTable) {
    allocateRampTables();
    captureDisplayRamp();
    EXPECT_EQ(workingRamp, GammaRamp(768, 0));
    EXPECT_TRUE(fake.rampWrites.empty());
}

struct FailedCapture {
    const char* name;
    bool contextAvailable;
    bool readSucceeds;
    bool displayAllZero;
};

void PrintTo(const FailedCapture& c, std::ostream* out) {
    *out << c.name;
}

class FailedCaptures : public RampTables, public ::testing::WithParamInterface<FailedCapture> {};

TEST_P(FailedCaptures, NeverWriteToTheDisplay) {
    const FailedCapture& c = GetParam();
    fake.screenContextAvailable = c.contextAvailable;
    fake.rampReadSucceeds = c.readSucceeds;
    if (c.displayAllZero) fake.displayRamp.assign(768, 0);

    allocateRampTables();
    captureDisplayRamp();
    fake.screenContextAvailable = true;  // the display comes back later in the run
    restoreCapturedRamp();

    EXPECT_FALSE(displayRampCaptured);
    EXPECT_EQ(capturedRamp, GammaRamp(768, 0));
    EXPECT_TRUE(fake.rampWrites.empty());
    EXPECT_EQ(fake.screenContextsHeld, 0);
}

INSTANTIATE_TEST_SUITE_P(, FailedCaptures,
                         ::testing::Values(FailedCapture{"NoScreenContext", false, true, false},
                                           FailedCapture{"ReadRefused", true, false, false},
                                           FailedCapture{"AllZeroRamp", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RampTables, ReleaseEmptiesBoth) {
    allocateRampTables();
    releaseRampTables();
    EXPECT_TRUE(capturedRamp.empty());
    EXPECT_TRUE(workingRamp.empty());
}

}  // namespace
