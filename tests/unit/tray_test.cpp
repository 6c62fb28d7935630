// The tray icon and the window's visibility: the states A (shown, icon),
// B (hidden and minimised, icon) and C (shown, no icon), and the tray gestures.
#include <gtest/gtest.h>

#include <functional>

#include "integration/settings.h"
#include "platform/settings_file.h"
#include "platform/toolkit.h"
#include "shell/event_queue.h"
#include "shell/layout.h"
#include "shell/program.h"
#include "tests/fake/fake.h"

namespace {

enum class State { A, B, C };

// Checks the states in the order A, B, C, and A does not look at the window state. Any other
// combination records a non-fatal failure naming the three flags, then returns A so that the
// caller's comparison still runs.
State stateOf() {
    if (fake.visible && fake.trayIconPresent) return State::A;
    if (!fake.visible && fake.trayIconPresent && fake.windowState == WindowState::minimised) return State::B;
    if (fake.visible && !fake.trayIconPresent && fake.windowState == WindowState::normal) return State::C;
    ADD_FAILURE() << "visible " << fake.visible << " minimised " << (fake.windowState == WindowState::minimised)
                  << " icon " << fake.trayIconPresent;
    return State::A;
}

// A named step that a parameter row can run, either before its action or as the action itself.
struct Action {
    const char* name;
    std::function<void()> run;
};

const Action minimise{"minimise", [] { userMinimisesWindow(); }};
const Action show{"show", [] { userChoosesMenuItem(MenuItem::show); }};
// Any value the tray might report, including ones that stand for no gesture.
Action gesture(int value) {
    return {"gesture", [value] { trayNotifies(static_cast<TrayGesture>(value)); }};
}
// Built through gesture from the enumerator's value, so named gestures and raw values take one
// path.
const Action click = gesture(static_cast<int>(TrayGesture::click));
const Action doubleClick = gesture(static_cast<int>(TrayGesture::doubleClick));
const Action contextMenu = gesture(static_cast<int>(TrayGesture::contextMenu));

// The before steps run in order from A, then action runs; after and menuPopups are checked against
// the combined effect of both.
struct Transition {
    const char* name;
    std::vector<Action> before;  // from the start-up state A
    Action action;
    State after;
    int menuPopups;
};

// gtest prints a parameter through this overload, so a failure names the row instead of dumping
// its bytes.
void PrintTo(const Transition& t, std::ostream* out) {
    *out << t.name;
}

class Tray : public ::testing::TestWithParam<Transition> {
protected:
    // Each row starts from a fresh fake, so menuPopups counts only this row's pop-ups, and the
    // icon is set before start-up reads it.
    void SetUp() override {
        resetFake();
        fake.icon = {0, 0, 1, 0, 2, 0, 9, 9};
        loadMainWindow(mainWindowLayout, raiseEvent);  // runs the start-up, then shows the window
    }
};

TEST_P(Tray, MovesBetweenTheStates) {
    // ASSERT stops the row here, because the before steps are written to start from A.
    ASSERT_EQ(stateOf(), State::A) << "the icon is put at start-up beside the shown window";
    for (const Action& step : GetParam().before) step.run();
    GetParam().action.run();
    EXPECT_EQ(stateOf(), GetParam().after);
    EXPECT_EQ(fake.menuPopups, GetParam().menuPopups);
    // Every row, including the gestures with no meaning, must leave the main window existing.
    EXPECT_TRUE(fake.mainWindowExists);
}

// The empty prefix and the lambda make each test's name its row name, for example
// Tray.MinimiseHides.
INSTANTIATE_TEST_SUITE_P(, Tray, ::testing::Values(
    Transition{"MinimiseHides", {}, minimise, State::B, 0},
    Transition{"DoubleClickBringsItBack", {minimise}, doubleClick, State::C, 0},
    Transition{"ShowBringsItBack", {minimise}, show, State::C, 0},
    Transition{"DoubleClickOnAShownWindowChangesNothing", {}, doubleClick, State::A, 0},
    Transition{"ShowOnAShownWindowChangesNothing", {}, show, State::A, 0},
    Transition{"DoubleClickAfterComingBackChangesNothing", {minimise, doubleClick}, doubleClick, State::C, 0},
    Transition{"MinimiseAgainPutsTheIcon", {minimise, doubleClick}, minimise, State::B, 0},
    Transition{"ClickPopsUpTheMenu", {}, click, State::A, 1},
    Transition{"ContextMenuPopsUpTheMenu", {minimise}, contextMenu, State::B, 1},
    Transition{"ClickWhileShownWithoutIcon", {minimise, doubleClick}, click, State::C, 1},
    Transition{"ZeroDoesNothing", {minimise}, gesture(0), State::B, 0},
    Transition{"FourDoesNothing", {minimise}, gesture(4), State::B, 0},
    Transition{"NegativeDoesNothing", {}, gesture(-1), State::A, 0},
    Transition{"LargeValueDoesNothing", {minimise}, gesture(1000), State::B, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The tray icon must be the same bytes as the window's icon, and the tip must be the fixed title.
TEST(TrayIcon, CarriesTheWindowsIconAndTitle) {
    resetFake();
    fake.icon = {0, 0, 1, 0, 7};
    loadMainWindow(mainWindowLayout, raiseEvent);
    EXPECT_EQ(fake.trayIcon, fake.icon);
    EXPECT_EQ(fake.trayTip, "澄晖屏幕亮度调节器v1.0");
    std::vector<std::string> names = loggedCallNames();
    // Gives the index of a name's first logged call; a missing name gets names.size(), so the
    // comparisons below fail when the later call is missing.
    auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    // The settings file is read before the icon is put, and the icon is put before the shortcut is
    // created.
    EXPECT_LT(at("iniRead"), at("setTrayIcon"));
    EXPECT_LT(at("setTrayIcon"), at("createShortcut"));
}

TEST(TrayIcon, PlacementChangesOtherThanMinimisingLeaveTheWindowShown) {
    resetFake();
    loadMainWindow(mainWindowLayout, raiseEvent);
    // A placement change, here a move, must not hide the window; only a minimise leads to state B.
    raiseEvent(mainWindowSource, Event::placementChanged);  // moved
    EXPECT_TRUE(fake.visible);
}

// The session runs inside programEntry. Night and the auto-load box are set, the window is hidden,
// and Exit is chosen from the tray menu. The checks then show the window gone, exit code 0, the
// ramp read before start put back, and both [Automatic] keys written.
TEST(TrayExit, WhileHiddenWritesTheFlagsAndRestoresTheRamp) {
    resetFake();
    const GammaRamp original = fake.display().ramp;
    fake.userSession = [] {
        userClicks(Control::nightButton);  // Night
        userClicks(Control::autoLoadBox);  // load the colour at start
        userMinimisesWindow();
        trayNotifies(TrayGesture::contextMenu);
        userChoosesMenuItem(MenuItem::exit);
    };
    programEntry();
    EXPECT_FALSE(fake.mainWindowExists);
    EXPECT_EQ(fake.exitCode, 0);
    EXPECT_EQ(fake.display().ramp, original);
    EXPECT_EQ(iniRead(settingsPath(), "Automatic", "Automatically loaded"), "Yes");
    EXPECT_EQ(iniRead(settingsPath(), "Automatic", "Automatic operation"), "No");
}

}  // namespace
