// The tray icon and the window's visibility: the states A (shown, icon),
// B (hidden and minimised, icon) and C (shown, no icon), and the notification kinds.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ramp.h"
#include "integration/settings.h"
#include "platform/settings_file.h"
#include "platform/toolkit.h"
#include "shell/events.h"
#include "shell/program.h"
#include "tests/fake/fake.h"

namespace {

enum class State { A, B, C };

State stateOf() {
    if (fake.visible && fake.trayIconPresent) return State::A;
    if (!fake.visible && fake.trayIconPresent && fake.windowState == windowStateMinimised) return State::B;
    if (fake.visible && !fake.trayIconPresent && fake.windowState == windowStateNormal) return State::C;
    ADD_FAILURE() << "visible " << fake.visible << " state " << fake.windowState << " icon " << fake.trayIconPresent;
    return State::A;
}

struct Action {
    const char* name;
    std::function<void()> run;
};

const Action minimise{"minimise", [] { userMinimisesWindow(); }};
const Action show{"显示", [] { userChoosesMenuItem(MenuItem::显示); }};
Action kind(int value) {
    return {"kind", [value] { trayNotifies(value); }};
}

struct Transition {
    const char* name;
    std::vector<Action> before;  // from the start-up state A
    Action action;
    State after;
    int menuPopups;
};

void PrintTo(const Transition& t, std::ostream* out) {
    *out << t.name;
}

class Tray : public ::testing::TestWithParam<Transition> {
protected:
    void SetUp() override {
        resetFake();
        fake.icon = {0, 0, 1, 0, 2, 0, 9, 9};
        loadMainWindow();  // runs the start-up, then shows the window
    }
};

TEST_P(Tray, MovesBetweenTheStates) {
    ASSERT_EQ(stateOf(), State::A) << "the icon is put at start-up beside the shown window";
    for (const Action& step : GetParam().before) step.run();
    GetParam().action.run();
    EXPECT_EQ(stateOf(), GetParam().after);
    EXPECT_EQ(fake.menuPopups, GetParam().menuPopups);
    EXPECT_TRUE(fake.mainWindowExists);
}

INSTANTIATE_TEST_SUITE_P(, Tray, ::testing::Values(
    Transition{"MinimiseHides", {}, minimise, State::B, 0},
    Transition{"Kind2BringsItBack", {minimise}, kind(2), State::C, 0},
    Transition{"ShowBringsItBack", {minimise}, show, State::C, 0},
    Transition{"Kind2OnAShownWindowChangesNothing", {}, kind(2), State::A, 0},
    Transition{"ShowOnAShownWindowChangesNothing", {}, show, State::A, 0},
    Transition{"Kind2AfterComingBackChangesNothing", {minimise, kind(2)}, kind(2), State::C, 0},
    Transition{"MinimiseAgainPutsTheIcon", {minimise, kind(2)}, minimise, State::B, 0},
    Transition{"Kind1PopsUpTheMenu", {}, kind(1), State::A, 1},
    Transition{"Kind3PopsUpTheMenu", {minimise}, kind(3), State::B, 1},
    Transition{"Kind1WhileShownWithoutIcon", {minimise, kind(2)}, kind(1), State::C, 1},
    Transition{"Kind0DoesNothing", {minimise}, kind(0), State::B, 0},
    Transition{"Kind4DoesNothing", {minimise}, kind(4), State::B, 0},
    Transition{"NegativeKindDoesNothing", {}, kind(-1), State::A, 0},
    Transition{"LargeKindDoesNothing", {minimise}, kind(1000), State::B, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrayIcon, CarriesTheWindowsIconAndTitle) {
    resetFake();
    fake.icon = {0, 0, 1, 0, 7};
    loadMainWindow();
    EXPECT_EQ(fake.trayIcon, fake.icon);
    EXPECT_EQ(fake.trayTip, "澄晖屏幕亮度调节器v1.0");
    std::vector<std::string> names = loggedCallNames();
    auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_LT(at("iniRead"), at("setTrayIcon"));
    EXPECT_LT(at("setTrayIcon"), at("createShortcut"));
}

TEST(TrayIcon, PlacementChangesOtherThanMinimisingLeaveTheWindowShown) {
    resetFake();
    loadMainWindow();
    raiseEvent({SourceKind::mainWindow, 0}, Event::placementChanged);  // moved
    EXPECT_EQ(fake.visible, 1);
}

TEST(TrayExit, WhileHiddenWritesTheFlagsAndRestoresTheRamp) {
    resetFake();
    const std::vector<std::uint16_t> original = fake.displayRamp;
    fake.userSession = [] {
        userClicks(Control::按钮2);   // Night
        userClicks(Control::选择框2);  // load the colour at start
        userMinimisesWindow();
        trayNotifies(3);
        userChoosesMenuItem(MenuItem::退出);
    };
    programEntry();
    EXPECT_FALSE(fake.mainWindowExists);
    EXPECT_EQ(fake.exitCode, 0);
    EXPECT_EQ(fake.displayRamp, original);
    EXPECT_EQ(iniRead(settingsPath(), "Automatic", "Automatically loaded"), "Yes");
    EXPECT_EQ(iniRead(settingsPath(), "Automatic", "Automatic operation"), "No");
}

}  // namespace
