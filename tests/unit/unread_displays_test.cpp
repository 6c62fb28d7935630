// A display whose own ramp could not be read at start (the display driver not
// ready at logon, a busy machine) is read again at the next display change,
// resume, unlock or adjustment, and judged then exactly as a start judges it.
#include <gtest/gtest.h>

#include <functional>

#include "command_line/status.h"
#include "engine/recovery.h"
#include "shell/event_queue.h"
#include "shell/program.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

namespace {

using enum Control;

const GammaRamp calibrated = gammaRamp(1.25);

std::string statusText() {
    const ProgramState& state = programState();
    return formatStatus(currentStatus(state.adjustment, state.displays, state.extraDimming, state.schedule,
                                      state.backlights, state.pause));
}

void session(SessionChange change) {
    raiseEvent(mainWindowSource, Event::sessionChanged, static_cast<int>(change));
}

struct Trigger {
    const char* name;
    std::function<void()> happen;
};

const Trigger triggers[] = {
    {"Adjustment", [] { userMovesSlider(brightnessSlider, 90); }},
    {"DisplayChange", [] { raiseEvent(mainWindowSource, Event::displaysChanged); }},
    {"Resume", [] { raiseEvent(mainWindowSource, Event::displaysWoke); }},
    {"Unlock",
     [] {
         session(SessionChange::locked);
         session(SessionChange::unlocked);
     }},
};

// Which display cannot be read at start: the only one (so that nothing, not
// even the whole screen's context, could be read), or the second of two.
struct Displays {
    const char* name;
    std::size_t late;  // the index of the display read late
    std::function<void()> displays;
};

const Displays setups[] = {
    {"TheOnlyDisplay", 0, [] { fake.display().ramp = calibrated; }},
    {"TheSecondOfTwo", 1, [] { fake.displays.push_back(secondDisplay(calibrated)); }},
};

class ADisplayUnreadableAtStart : public ::testing::TestWithParam<std::tuple<Displays, Trigger>> {
protected:
    void SetUp() override {
        resetFake();
        setup().displays();
    }
    const Displays& setup() const { return std::get<0>(GetParam()); }
    FakeDisplay& late() { return fake.display(setup().late); }

    void run(const std::function<void()>& userSession) {
        resetProgramForNextRun();
        fake.userSession = userSession;
        programEntry();
    }
};

TEST_P(ADisplayUnreadableAtStart, IsReadAtTheNextEventAndItsLeftoverIsPutBack) {
    run([] { userClicks(nightButton); });  // killed: Night stays, and so does the record
    const GammaRamp leftover = late().ramp;
    ASSERT_EQ(leftover, computeRamp(calibrated, {-15, -15, -15}));
    late().writes.clear();
    late().reads = false;
    fake.wholeScreen.reads = false;

    run([&] {
        EXPECT_TRUE(late().writes.empty()) << "never written before its own ramp is read";
        const std::string line = late().name + " adjusted=no brightness=0 red=0 green=0 blue=0 ramp=unreadable number=";
        if (setup().late == 0) {
            EXPECT_NE(statusText().find("display whole-screen adjusted=no brightness=0 red=0 green=0 blue=0 "
                                        "ramp=unreadable number=1 "),
                      std::string::npos)
                << statusText();
        } else {
            EXPECT_NE(statusText().find(line), std::string::npos) << statusText();
        }

        late().reads = true;  // the driver is ready now
        std::get<1>(GetParam()).happen();

        const Display* display = nullptr;
        for (const Display& each : programState().displays.displays) {
            if (each.key == late().key) display = &each;
        }
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->original, calibrated) << "the leftover is not taken for its own ramp";
        EXPECT_EQ(late().ramp, computeRamp(calibrated, programState().displays.offsets));
        EXPECT_NE(statusText().find(late().name + " adjusted="), std::string::npos);
        EXPECT_NE(statusText().find("ramp=read number="), std::string::npos) << statusText();
        EXPECT_EQ(statusText().find("ramp=unreadable"), std::string::npos) << statusText();

        userClicks(nightButton);
        EXPECT_EQ(late().ramp, computeRamp(calibrated, {-15, -15, -15})) << "Night of the original: no compounding";
    });  // killed again

    run([] { destroyMainWindow(); });
    EXPECT_EQ(late().ramp, calibrated) << "the record still held its original";
    EXPECT_EQ(fake.files.count(recordFilePath()), 0u);
}

INSTANTIATE_TEST_SUITE_P(, ADisplayUnreadableAtStart,
                         ::testing::Combine(::testing::ValuesIn(setups), ::testing::ValuesIn(triggers)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

class ADisplayThatNeverReads : public ::testing::Test {
protected:
    void SetUp() override { resetFake(); }
};

// No timer or poll of its own: one try per event, and nothing written.
TEST_F(ADisplayThatNeverReads, CostsOneTryPerEventAndIsNeverWritten) {
    fake.display().reads = false;
    fake.wholeScreen.reads = false;
    fake.userSession = [] {
        const int triesAtStart = loggedCount("getDeviceGammaRamp");
        EXPECT_EQ(triesAtStart, 2) << "the display, then the whole screen";
        userClicks(nightButton);
        for (int position = 60; position > 40; position -= 5) userMovesSlider(brightnessSlider, position);
        raiseEvent(mainWindowSource, Event::displaysChanged);
        raiseEvent(mainWindowSource, Event::displaysWoke);
        session(SessionChange::locked);
        session(SessionChange::unlocked);
        advanceClock(60'000);
        const int events = 1 + 4 + 3;  // the lock reads nothing
        EXPECT_EQ(loggedCount("getDeviceGammaRamp"), triesAtStart + 2 * events);
        EXPECT_EQ(fake.timersStarted, 0);
        destroyMainWindow();
    };
    programEntry();
    EXPECT_TRUE(fake.display().writes.empty());
    EXPECT_TRUE(fake.wholeScreen.writes.empty());
}

}  // namespace
