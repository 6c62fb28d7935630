// Handlers run one at a time, each to its end, even while a message box keeps
// the toolkit delivering events; the tray menu holds nothing back.
#include <gtest/gtest.h>

#include <algorithm>

#include "integration/settings.h"
#include "platform/settings_file.h"
#include "platform/toolkit.h"
#include "shell/layout.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

namespace {

using enum Control;

class NestedEvents : public ::testing::Test {
protected:
    void SetUp() override {
        resetFake();
        loadMainWindow(mainWindowLayout, raiseEvent);
        fake.log.clear();
    }
};

TEST_F(NestedEvents, AHotkeyDuringAMessageBoxRunsAfterTheHandlerEnds) {
    fake.whileMessageBoxShows = [](const MessageBoxCall&) {
        hotkeyArrives(programState().keys.registered.ids[1]);  // Alt+F10 while the box is open
        EXPECT_TRUE(fake.display().writes.empty()) << "not yet";
    };
    userClicks(autoStartBox);  // start with the system: a message box

    EXPECT_EQ(loggedCalls({"messageBox", "iniWrite", "setDeviceGammaRamp"}),
              (std::vector<std::string>{"messageBox(开机自动运行,information)", "iniWrite(Automatic,Automatic operation,Yes)",
                                        "setDeviceGammaRamp"}));
    EXPECT_EQ(fake.sliderPositions[int(brightnessSlider)], 70);
}

TEST_F(NestedEvents, EventsWaitInTheOrderTheyCame) {
    fake.whileMessageBoxShows = [](const MessageBoxCall&) {
        hotkeyArrives(programState().keys.registered.ids[2]);  // Game
        hotkeyArrives(programState().keys.registered.ids[1]);  // then Night
    };
    userClicks(helpButton);  // the usage help
    EXPECT_EQ(fake.sliderPositions[int(brightnessSlider)], 70);
    EXPECT_EQ(fake.display().writes.size(), 2u);
}

TEST_F(NestedEvents, ATimerThatKeepsFiringDuringAMessageBoxRunsOnceAfterIt) {
    userClicks(Control::nightButton);  // the keeper's timers run while adjusted
    raiseEvent(mainWindowSource, Event::displaysWoke);
    fake.whileMessageBoxShows = [](const MessageBoxCall&) {
        advanceClock(8 * 60 * 60 * 1000);  // the box stays open overnight
        const auto& waiting = programState().events.waiting;
        EXPECT_EQ(std::count_if(waiting.begin(), waiting.end(), [](const RaisedEvent& raised) { return raised.event == Event::timer; }), 2)
            << "one look of each timer waits, not thousands";
    };
    userClicks(Control::helpButton);
    EXPECT_TRUE(programState().events.waiting.empty());
}

// The handler that opened the tray menu does nothing after it: what comes
// while the menu is open runs at once. A handler run so that opens a message
// box still holds the next event back until the box closes.
TEST_F(NestedEvents, EventsDuringTheTrayMenuRunAtOnceAndStillWaitForAMessageBoxOpenedThere) {
    fake.whileMenuShows = [] {
        hotkeyArrives(programState().keys.registered.ids[1]);  // Alt+F10
        EXPECT_EQ(fake.sliderPositions[int(brightnessSlider)], 70) << "at once";
        fake.whileMessageBoxShows = [](const MessageBoxCall&) {
            hotkeyArrives(programState().keys.registered.ids[0]);  // Alt+F9
            EXPECT_EQ(fake.sliderPositions[int(brightnessSlider)], 70) << "not yet";
        };
        userClicks(helpButton);
        EXPECT_EQ(fake.sliderPositions[int(brightnessSlider)], 100) << "once the box closed";
    };
    trayNotifies(TrayGesture::click);
    EXPECT_EQ(fake.menuPopups, 1);
    EXPECT_TRUE(programState().events.waiting.empty());
    EXPECT_EQ(programState().events.handlersRunning, 0);
}

TEST_F(NestedEvents, TheWindowGoingAwayRunsAtOnceAndNothingRunsAfterIt) {
    fake.whileMessageBoxShows = [](const MessageBoxCall&) {
        hotkeyArrives(programState().keys.registered.ids[1]);
        destroyMainWindow();  // the user logs off while the box is open
    };
    userClicks(helpButton);
    EXPECT_FALSE(fake.mainWindowExists);
    EXPECT_TRUE(fake.display().writes.size() <= 1u);
    EXPECT_EQ(fake.sliderPositions[int(brightnessSlider)], 100) << "the waiting hotkey was dropped";
    EXPECT_EQ(iniRead(settingsPath(), "Automatic", "Automatic operation"), "No");
    hotkeyArrives(programState().keys.registered.ids[1]);
    EXPECT_EQ(fake.sliderPositions[int(brightnessSlider)], 100);
}

}  // namespace
