// The brightness steps on the display under the pointer: its backlight where
// one answers, else its correction, said on its own monitor; and the keys of
// the backlight, on that display or on every monitor that has one.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "backlight/backlights.h"
#include "engine/per_display.h"
#include "keys/key_table.h"
#include "shell/event_queue.h"
#include "shell/layout.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

namespace {

constexpr int alt = modifierAlt, ctrl = modifierControl;
constexpr int pageUp = 0x21, pageDown = 0x22;
constexpr ScreenPoint overFirst{600, 500}, overSecond{2500, 500};
constexpr ScreenRect secondMonitor{1920, 0, 3200, 1024};

// Two displays, the steps' keys on, and the backlight keys set to Ctrl+Alt+Up and Ctrl+Alt+Down.
class StepsUnderPointer : public ::testing::Test {
protected:
    void SetUp() override {
        resetFake();
        fake.displays.push_back(secondDisplay(identityRamp()));
        fake.pointer = overSecond;
    }
    static void start(bool underPointer) {
        std::ofstream(fake.runDirectory + "/Save.ini", std::ios::binary)
            << "[Hotkeys]\r\nBrightness steps=Yes\r\nSteps act on the display under the pointer="
            << (underPointer ? "Yes" : "No") << "\r\nBacklight up=Ctrl+Alt+Up\r\nBacklight down=Ctrl+Alt+Down\r\n";
        loadMainWindow(mainWindowLayout, raiseEvent);
        advanceClock(0);  // the monitors found and read
        for (FakeDisplay& display : fake.displays) display.writes.clear();
    }
    static int correction(std::size_t display) {
        return settingsOfDisplay(programState().displays.perDisplay, fake.display(display).key).correction;
    }
    static std::vector<int> backlightSets(std::size_t display) {
        std::vector<int> levels;
        for (const FakeBacklightCall& call : backlightCallsTo(fake.display(display).name, 0)) {
            if (call.what == "set") levels.push_back(call.value);
        }
        return levels;
    }
    static std::optional<int> lastSet(std::size_t display) {
        const std::vector<int> levels = backlightSets(display);
        if (levels.empty()) return std::nullopt;
        return levels.back();
    }
    static int slider() { return fake.sliderPositions[indexOf(Control::brightnessSlider)]; }
};

TEST_F(StepsUnderPointer, WithoutABacklightAStepChangesOnlyThatDisplaysCorrection) {
    start(true);
    userPressesHotkey(alt, pageDown);
    userPressesHotkey(alt, pageDown);
    EXPECT_EQ(correction(1), -10);
    EXPECT_EQ(correction(0), 0);
    EXPECT_TRUE(fake.display(0).writes.empty()) << "the first display is not written";
    EXPECT_FALSE(fake.display(1).writes.empty());
    EXPECT_EQ(slider(), 100) << "the brightness of every display stays";
    EXPECT_EQ(fake.levelPanel.text, "显示器 2 亮度修正 -10");
    EXPECT_EQ(fake.levelPanel.monitor, secondMonitor);

    fake.pointer = overFirst;
    userPressesHotkey(alt, pageUp);
    EXPECT_EQ(correction(0), 5);
    EXPECT_EQ(correction(1), -10);
    EXPECT_EQ(fake.levelPanel.text, "显示器 1 亮度修正 +5");
}

TEST_F(StepsUnderPointer, WhereABacklightAnswersTheStepSetsItAndTheCorrectionStays) {
    fake.display(1).backlights.push_back({});  // at 50 of 100
    start(true);
    userPressesHotkey(alt, pageUp);
    userPressesHotkey(alt, pageUp);  // before the monitor has taken the first: on from the level asked
    advanceClock(1000);
    EXPECT_EQ(lastSet(1), 70);
    EXPECT_EQ(correction(1), 0);
    EXPECT_TRUE(fake.display(1).writes.empty()) << "no ramp written";
    EXPECT_EQ(fake.levelPanel.text, "显示器 2 背光 70%");
    EXPECT_EQ(fake.levelPanel.bar, 700);
}

TEST_F(StepsUnderPointer, OffTheStepsActOnEveryDisplayAsTheSliderDoes) {
    start(false);
    userPressesHotkey(alt, pageDown);
    EXPECT_EQ(slider(), 95);
    EXPECT_FALSE(fake.display(0).writes.empty());
    EXPECT_FALSE(fake.display(1).writes.empty());
    EXPECT_EQ(correction(1), 0);
    EXPECT_EQ(fake.levelPanel.text, "亮度 -5");
}

TEST_F(StepsUnderPointer, TheBacklightKeysActOnEveryMonitorThatHasOneUnlessTheBoxIsOn) {
    fake.display(0).backlights.push_back({});
    fake.display(1).backlights.push_back({});
    start(false);
    userPressesHotkey(ctrl + alt, 0x28);  // Down
    advanceClock(1000);
    EXPECT_EQ(lastSet(0), 40);
    EXPECT_EQ(lastSet(1), 40);
    EXPECT_EQ(fake.levelPanel.text, "背光 40%");

    resetProgramForNextRun();
    fake.pointer = overFirst;
    start(true);
    userPressesHotkey(ctrl + alt, 0x26);  // Up
    advanceClock(1000);
    EXPECT_EQ(lastSet(0), 50);
    EXPECT_EQ(lastSet(1), std::nullopt) << "the other monitor left as it was";
    EXPECT_EQ(fake.levelPanel.text, "显示器 1 背光 50%");
}

TEST_F(StepsUnderPointer, ABacklightKeyWhereThereIsNoneSaysSo) {
    start(true);
    userPressesHotkey(ctrl + alt, 0x26);
    EXPECT_EQ(fake.levelPanel.text, "显示器 2 没有可调的背光");
    EXPECT_TRUE(backlightSets(1).empty());
}

}  // namespace
