// Alt+F9, Alt+F10 and Alt+F11: registration at start-up and the presets they run.
#include <gtest/gtest.h>

#include "platform/system.h"
#include "shell/program.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

namespace {

using enum Control;

// Windows virtual-key codes for F9, F10 and F11. The tests compare them against the key field the
// fake records for each registration.
constexpr int F9 = 0x78, F10 = 0x79, F11 = 0x7A;

class Hotkeys : public ::testing::Test {
protected:
    // Builds the window from its layout and marks it visible before the created handler runs. It
    // then clears the log so that a test's checks see only the calls its own steps cause.
    void start() {
        fakeWindowFromLayout();
        fake.visible = true;
        onMainWindowCreated(programState());
        fake.log.clear();
    }
    // Every test starts from a fresh fake, so registrations, ids, timers and logged calls from an
    // earlier test cannot carry over.
    void SetUp() override { resetFake(); }
};

TEST_F(Hotkeys, AreRegisteredInOrderForTheWindow) {
    start();
    ASSERT_EQ(fake.hotkeys.size(), 3u);
    const int keys[3] = {F9, F10, F11};
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(fake.hotkeys[slot].owner, nativeHandle());
        EXPECT_EQ(fake.hotkeys[slot].modifiers, modifierAlt);
        EXPECT_EQ(fake.hotkeys[slot].key, keys[slot]);
        // Each slot keeps the id the fake handed back for that registration. Presses are later
        // matched to a preset through these stored ids.
        EXPECT_EQ(programState().keys.registered.ids[slot], fake.hotkeys[slot].id);
    }
}

TEST_F(Hotkeys, RegisteredOnceTheDisplaysAreCapturedAndBeforeAnyIsWritten) {
    fakeWindowFromLayout();
    onMainWindowCreated(programState());
    std::vector<std::string> names = loggedCallNames();
    // Gives the index of the first logged call with that name. A name never logged gives the size
    // of the log, which sorts after every call that was logged.
    auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_LT(at("getDeviceGammaRamp"), at("registerHotkey"));
    EXPECT_LT(at("registerHotkey"), at("setDeviceGammaRamp"));
}

struct Press {
    int key;
    int position;
    const char* caption;
};

class HotkeyPresses : public Hotkeys, public ::testing::WithParamInterface<Press> {};

TEST_P(HotkeyPresses, RunTheirPresetWithoutShowingTheWindow) {
    start();
    // Starting from slider position 0 means every preset, including F9's position 100, shows up as
    // a change.
    userMovesSlider(brightnessSlider, 0);
    fake.visible = false;  // hidden in the tray
    fake.log.clear();

    // The press arrives while the window is hidden. It must run exactly one ramp write and must
    // make no setVisible or setWindowState call.
    userPressesHotkey(modifierAlt, GetParam().key);
    EXPECT_EQ(fake.sliderPositions[int(brightnessSlider)], GetParam().position);
    EXPECT_EQ(fake.texts[int(brightnessGroup)], GetParam().caption);
    EXPECT_EQ(fake.textColors[int(darkMarker)], black);
    EXPECT_EQ(loggedCalls({"setDeviceGammaRamp"}).size(), 1u) << "exactly one preset ran";
    EXPECT_FALSE(fake.visible);
    EXPECT_TRUE(loggedCalls({"setVisible", "setWindowState"}).empty());

    // The last two ramp writes must be equal, so the second press writes again with the same
    // result instead of toggling or drifting.
    userPressesHotkey(modifierAlt, GetParam().key);  // twice: the same outcome
    EXPECT_EQ(fake.sliderPositions[int(brightnessSlider)], GetParam().position);
    EXPECT_EQ(fake.display().writes[fake.display().writes.size() - 1], fake.display().writes[fake.display().writes.size() - 2]);
}

// The name generator turns each key code into a test name: F10, which is 0x79 = 121, gives Key121.
INSTANTIATE_TEST_SUITE_P(, HotkeyPresses,
                         ::testing::Values(Press{F9, 100, "亮度整体调节 [亮度:0]"},
                                           Press{F10, 70, "亮度整体调节 [亮度:-30]"},
                                           Press{F11, 150, "亮度整体调节 [亮度:50]"}),
                         [](const auto& info) { return "Key" + std::to_string(info.param.key); });

TEST_F(Hotkeys, AnIdOfNoRegistrationDoesNothing) {
    start();
    // Neither id belongs to a registration the program made. Nothing is written, and the slider
    // stays at its starting position of 100.
    hotkeyArrives(programState().keys.registered.ids[2] + 1);
    hotkeyArrives(-1);  // the system's own hotkeys use negative ids
    EXPECT_TRUE(fake.display().writes.empty());
    EXPECT_EQ(fake.sliderPositions[int(brightnessSlider)], 100);
}

TEST_F(Hotkeys, AFailedRegistrationIsKeptAndTheOthersWorkWithoutAMessage) {
    // F9 is held by another program, so its registration fails. Slot 0 then keeps 0, while F10 and
    // F11 are still registered and still run their presets, and no message box is shown.
    fake.keysHeldElsewhere = {F9};
    start();
    const auto& ids = programState().keys.registered.ids;
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], fake.hotkeys[1].id);
    EXPECT_EQ(ids[2], fake.hotkeys[2].id);
    EXPECT_EQ(fake.hotkeys.size(), 3u) << "the later registrations are still made";
    EXPECT_TRUE(fake.messageBoxes.empty());

    userPressesHotkey(modifierAlt, F10);
    EXPECT_EQ(fake.sliderPositions[int(brightnessSlider)], 70);
    userPressesHotkey(modifierAlt, F11);
    EXPECT_EQ(fake.sliderPositions[int(brightnessSlider)], 150);
}

}  // namespace
