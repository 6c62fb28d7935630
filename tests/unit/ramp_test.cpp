/*
 * Tests the two tables a display's ramp lives in, captured and working, through their whole life.
 * initRampTables leaves both empty, allocateRampTables sizes each to 768 zeroed entries,
 * captureDisplayRamp reads the display into captured alone, restoreCapturedRamp writes captured
 * back, and releaseRampTables empties both. A capture that gets no screen context, is refused, or
 * reads all zeros leaves the tables unusable, and a later restore then writes nothing. Each
 * display call opens its own screen context and gives it back straight after.
 */
#include <gtest/gtest.h>

#include "engine/ramp.h"
#include "tests/fake/fake.h"

namespace {

class RampTables : public ::testing::Test {
protected:
    void SetUp() override {
        resetFake();
        initRampTables(ramps);
    }

    // The tables under test, made fresh by SetUp for each test.
    DisplayRamps ramps;
};

std::vector<std::uint16_t> rampWithHighEntries() {
    std::vector<std::uint16_t> ramp(768);
    // Entries fall from 65535 at i = 0 to 37156 at i = 767, each with its top bit set, so signed
    // 16-bit handling anywhere in the round trip would show.
    for (int i = 0; i < 768; ++i) ramp[i] = static_cast<std::uint16_t>(65535 - i * 37);  // mostly above 32767
    return ramp;
}

TEST_F(RampTables, StartEmptyAndAllocateZeroFilledWhateverTheyHeld) {
    EXPECT_TRUE(ramps.captured.empty());
    EXPECT_TRUE(ramps.working.empty());

    // Junk of the wrong sizes, so allocation must both resize and zero.
    ramps.captured.assign(768, 4242);
    ramps.working.assign(5, 7);
    allocateRampTables(ramps);

    EXPECT_EQ(ramps.captured, GammaRamp(768, 0));
    EXPECT_EQ(ramps.working, GammaRamp(768, 0));
}

TEST_F(RampTables, CaptureThenRestoreWritesBackExactlyWhatWasRead) {
    fake.displayRamp = rampWithHighEntries();
    allocateRampTables(ramps);
    captureDisplayRamp(ramps);

    // The display changes after capture, so restore must write the captured table, not a fresh
    // read.
    fake.displayRamp.assign(768, 1);  // another program changes the display meanwhile
    restoreCapturedRamp(ramps);

    ASSERT_EQ(fake.rampWrites.size(), 1u);
    EXPECT_EQ(fake.rampWrites[0], rampWithHighEntries());
    EXPECT_EQ(fake.displayRamp, rampWithHighEntries());
    EXPECT_EQ(fake.screenContextsHeld, 0);
    // Capture and restore each open a screen context and release it right after their one call.
    EXPECT_EQ(loggedCallNames(),
              (std::vector<std::string>{"getScreenContext", "getDeviceGammaRamp", "releaseScreenContext",
                                        "getScreenContext", "setDeviceGammaRamp", "releaseScreenContext"}));
}

TEST_F(RampTables, CaptureDoesNotWriteTheWorkingTable) {
    allocateRampTables(ramps);
    captureDisplayRamp(ramps);
    EXPECT_EQ(ramps.working, GammaRamp(768, 0));
    EXPECT_TRUE(fake.rampWrites.empty());
}

// One way a capture can fail: no screen context, a refused read, or a display that reads all
// zeros.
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

    allocateRampTables(ramps);
    captureDisplayRamp(ramps);
    // The context is back before restore, so a write would be possible; none may happen, since
    // capture marked the tables unusable.
    fake.screenContextAvailable = true;  // the display comes back later in the run
    restoreCapturedRamp(ramps);

    EXPECT_FALSE(ramps.usable);
    // The captured table stays zeroed rather than holding a partial or all-zero read.
    EXPECT_EQ(ramps.captured, GammaRamp(768, 0));
    EXPECT_TRUE(fake.rampWrites.empty());
    EXPECT_EQ(fake.screenContextsHeld, 0);
}

INSTANTIATE_TEST_SUITE_P(, FailedCaptures,
                         ::testing::Values(FailedCapture{"NoScreenContext", false, true, false},
                                           FailedCapture{"ReadRefused", true, false, false},
                                           FailedCapture{"AllZeroRamp", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RampTables, ReleaseEmptiesBoth) {
    allocateRampTables(ramps);
    releaseRampTables(ramps);
    EXPECT_TRUE(ramps.captured.empty());
    EXPECT_TRUE(ramps.working.empty());
}

}  // namespace
