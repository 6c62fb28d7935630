// Handlers run one at a time, each to its end, even while a message box or a
// popup menu keeps the toolkit delivering events.
#include <gtest/gtest.h>

#include "controller/adjustment.h"
#include "integration/hotkeys.h"
#include "integration/settings.h"
#include "platform/settings_file.h"
#include "platform/toolkit.h"
#include "shell/events.h"
#include "shell/program.h"
#include "tests/fake/fake.h"

namespace {

using enum Control;

class NestedEvents : public ::testing::Test {
protected:
    void SetUp() override {
        resetFake();
        loadMainWindow();
        fake.log.clear();
    }
};

TEST_F(NestedEvents, AHotkeyDuringAMessageBoxRunsAfterTheHandlerEnds) {
    fake.whileMessageBoxShows = [](const MessageBoxCall&) {
        hotkeyArrives(hotkeyIds[1]);  // Alt+F10 while the box is open
        EXPECT_TRUE(fake.rampWrites.empty()) << "not yet";
    };
    userClicks(选择框1);  // start with the system: a message box

    EXPECT_EQ(loggedCalls({"messageBox", "iniWrite", "setDeviceGammaRamp"}),
              (std::vector<std::string>{"messageBox(开机自动运行,64)", "iniWrite(Automatic,Automatic operation,Yes)",
                                        "setDeviceGammaRamp"}));
    EXPECT_EQ(fake.sliderPositions[int(滑块条1)], 70);
}

TEST_F(NestedEvents, EventsWaitInTheOrderTheyCame) {
    fake.whileMessageBoxShows = [](const MessageBoxCall&) {
        hotkeyArrives(hotkeyIds[2]);  // Game
        hotkeyArrives(hotkeyIds[1]);  // then Night
    };
    userClicks(按钮7);  // the usage help
    EXPECT_EQ(fake.sliderPositions[int(滑块条1)], 70);
    EXPECT_EQ(fake.rampWrites.size(), 2u);
}

TEST_F(NestedEvents, TheWindowGoingAwayRunsAtOnceAndNothingRunsAfterIt) {
    fake.whileMessageBoxShows = [](const MessageBoxCall&) {
        hotkeyArrives(hotkeyIds[1]);
        destroyMainWindow();  // the user logs off while the box is open
    };
    userClicks(按钮7);
    EXPECT_FALSE(fake.mainWindowExists);
    EXPECT_TRUE(fake.rampWrites.size() <= 1u);
    EXPECT_EQ(fake.sliderPositions[int(滑块条1)], 100) << "the waiting hotkey was dropped";
    EXPECT_EQ(iniRead(settingsPath(), "Automatic", "Automatic operation"), "No");
    hotkeyArrives(hotkeyIds[1]);
    EXPECT_EQ(fake.sliderPositions[int(滑块条1)], 100);
}

}  // namespace
