// The backlight's controls against simulated monitors: the 背光 row of the
// settings dialog (the chosen display's level or why there is none, live while
// it moves, following answers, put back by Cancel), --backlight D N and the
// backlight= field of --status.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/unit/backlight_fixtures.h"

namespace {

using enum DialogControl;

const char* const lookingText = "正在查找背光…";
const char* const noDdcCiText = "此显示器不支持 DDC/CI，或在其菜单中关闭了";
const char* const noAnswerText = "此显示器没有应答：请在它自己的菜单中打开 DDC/CI，或改用能传递 DDC/CI 的线缆、扩展坞";
const char* const ignoresText = "此显示器不接受新的背光值（情景模式可能锁定了亮度）";

// The end of a display's --status line, from its number on.
std::string statusEnd(int number) {
    const std::optional<CommandReply> reply = hand({CommandKind::status});
    if (!reply) return {};
    const std::string& text = reply->text;
    const std::size_t at = text.find(" number=" + std::to_string(number) + " ");
    if (at == std::string::npos) return {};
    return text.substr(at + 1, text.find('\n', at) - at - 1);
}

// Two displays with a monitor each; the second's is another make, range 0..80.
class BacklightControls : public ::testing::Test {
protected:
    void SetUp() override {
        resetFake();
        fake.display(0).backlights.push_back({64});
        fake.displays.push_back(secondDisplay(identityRamp()));
        fake.display(1).backlights.push_back({40, 80});
    }
    static FakeBacklight& monitor(std::size_t display = 0) { return fake.display(display).backlights.at(0); }
    // The backlights in use from the start, as a backlight key makes them: the
    // row and the commands meet monitors looked for already.
    static void start() {
        loadMainWindow(mainWindowLayout, raiseEvent);
        useBacklights(programState().backlights);
    }
    static void open() { userChoosesSystemMenuItem(SystemMenuItem::settings); }
    static std::string text(DialogControl control) { return fake.dialog.texts[indexOf(control)]; }
    static bool enabled(DialogControl control) { return fake.dialog.enabled[indexOf(control)]; }
    static std::vector<int> setsTo(std::size_t display = 0) {
        std::vector<int> levels;
        for (const FakeBacklightCall& call : backlightCallsTo(fake.display(display).name, 0)) {
            if (call.what == "set") levels.push_back(call.value);
        }
        return levels;
    }
    // The row as the user reads it: enabled, the slider's thumb (— for none), its value, the reason.
    static std::string row() {
        const bool thumb = !fake.dialog.thumbHidden[indexOf(backlightSlider)];
        return std::string(enabled(backlightSlider) ? "enabled " : "greyed ") + (thumb ? text(backlightSlider) : "—") +
               " [" + text(backlightValue) + "] " + text(backlightReason);
    }
};

TEST_F(BacklightControls, TheRowAndStatusShowTheChosenDisplaysLevelOrWhyThereIsNone) {
    struct Case {
        const char* name;
        std::function<void()> monitors;
        std::string row, status;
    };
    const Case cases[] = {
        {"answers", [] {}, "enabled 64 [64%] ", "backlight=64"},
        {"no physical monitor", [] { fake.display(0).backlights.clear(); },
         std::string("greyed — [—] ") + noDdcCiText, "backlight=none"},
        {"DDC/CI switched off", [] { monitor().reachable = false; }, std::string("greyed — [—] ") + noDdcCiText,
         "backlight=none"},
        {"silent", [] { monitor().answers = false; }, std::string("greyed — [—] ") + noAnswerText, "backlight=none"},
        {"hangs", [] { monitor().hangs = true; }, std::string("greyed — [—] ") + noAnswerText, "backlight=none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.monitors();
        start();
        advanceClock(backlightAnswerMilliseconds);
        open();
        EXPECT_EQ(row(), c.row);
        EXPECT_EQ(statusEnd(1), "number=1 correction=0 left-alone=no " + c.status);

        // The other display, its maximum 80: its own level, in per cent.
        userChoosesInDialog(displayChoice, 1);
        EXPECT_EQ(row(), "enabled 50 [50%] ");
        EXPECT_EQ(statusEnd(2), "number=2 correction=0 left-alone=no backlight=50");
        userClicksInDialog(cancelButton);
    }
}

TEST_F(BacklightControls, WhileStillLookedForTheRowSaysSoAndFollowsTheAnswerWhenItComes) {
    monitor().latency = 300;
    start();
    open();
    EXPECT_EQ(row(), std::string("greyed — [—] ") + lookingText) << "no thumb: no level that would read as 0 %";
    EXPECT_EQ(statusEnd(1), "number=1 correction=0 left-alone=no backlight=64") << "--status waits for the answers";

    advanceClock(0);
    EXPECT_EQ(row(), "enabled 64 [64%] ") << "shown while the dialog is open";
    userMovesDialogSlider(backlightSlider, 30);
    EXPECT_EQ(text(backlightValue), "30%");
}

TEST_F(BacklightControls, ADragIsAskedLiveEndsAtItsLastValueAndIsNeverPulledBackOnTheWay) {
    monitor().latency = 300;
    start();
    advanceClock(300);
    open();

    for (int percent = 63; percent >= 0; --percent) {
        userMovesDialogSlider(backlightSlider, percent);
        advanceClock(20);
        // Sets of earlier positions are answered meanwhile: the slider stays under the user's hand.
        ASSERT_EQ(text(backlightSlider), std::to_string(percent));
        ASSERT_EQ(text(backlightValue), std::to_string(percent) + "%");
    }
    advanceClock(2000);
    const std::vector<int> sets = setsTo();
    EXPECT_LE(sets.size(), 3u) << "the monitor gets the latest level, not every step";
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.back(), 0);
    EXPECT_EQ(monitor().level, 0);
    EXPECT_TRUE(setsTo(1).empty()) << "the other display is not touched";

    userClicksInDialog(okButton);
    EXPECT_EQ(monitor().level, 0) << "the monitor keeps it: its own setting";
    EXPECT_EQ(readOriginalBacklight(fake.display(0).key, 0), "64") << "its own level from before, for Normal";
    EXPECT_EQ(statusEnd(1), "number=1 correction=0 left-alone=no backlight=0");
}

TEST_F(BacklightControls, AMonitorOffByARoundingStepShowsItsOwnLevelOnceTheDragIsOver) {
    monitor().setsOffBy = 1;
    start();
    advanceClock(0);
    open();
    userMovesDialogSlider(backlightSlider, 30);
    advanceClock(100);
    EXPECT_EQ(row(), "enabled 31 [31%] ");
}

TEST_F(BacklightControls, CancelAsksForTheLevelFromBeforeUnlessSomeoneElseAskedOneSince) {
    start();
    advanceClock(0);
    open();
    userMovesDialogSlider(backlightSlider, 20);
    advanceClock(100);
    ASSERT_EQ(monitor().level, 20);
    userClicksInDialog(cancelButton);
    advanceClock(100);
    EXPECT_EQ(monitor().level, 64);

    // The first display's own level and the second's, each put back.
    open();
    userMovesDialogSlider(backlightSlider, 10);
    userChoosesInDialog(displayChoice, 1);
    userMovesDialogSlider(backlightSlider, 100);
    userChoosesInDialog(displayChoice, 0);
    userMovesDialogSlider(backlightSlider, 5);
    advanceClock(200);
    userClicksInDialog(cancelButton);
    advanceClock(200);
    EXPECT_EQ(monitor(0).level, 64);
    EXPECT_EQ(monitor(1).level, 40);

    // A display change meanwhile looks for the monitors again; Cancel still knows its own.
    open();
    userMovesDialogSlider(backlightSlider, 15);
    advanceClock(100);
    raiseEvent(mainWindowSource, Event::displaysChanged);
    advanceClock(100);
    userClicksInDialog(cancelButton);
    advanceClock(100);
    EXPECT_EQ(monitor().level, 64);

    // A command meanwhile is the user's newer word: Cancel leaves it.
    open();
    userMovesDialogSlider(backlightSlider, 10);
    advanceClock(100);
    EXPECT_EQ(hand(backlightCommand(1, 80))->exitCode, exitDone);
    advanceClock(100);
    userClicksInDialog(cancelButton);
    advanceClock(100);
    EXPECT_EQ(monitor().level, 80);
    EXPECT_EQ(setsTo().back(), 80);
}

TEST_F(BacklightControls, CancelLeavesALevelTheSchedulesNightAskedMeanwhile) {
    start();
    advanceClock(0);
    open();
    userMovesDialogSlider(backlightSlider, 10);
    advanceClock(100);
    // The slider is a change by hand: the night takes the display from the next period on.
    showNightBacklight(programState().backlights, {30, nightBacklightWholeWay});
    advanceClock(100);
    EXPECT_EQ(monitor().level, 10);
    startBacklightPeriod(programState().backlights);
    showNightBacklight(programState().backlights, {25, nightBacklightWholeWay});
    advanceClock(100);
    ASSERT_EQ(monitor().level, 25);
    userClicksInDialog(cancelButton);
    advanceClock(100);
    EXPECT_EQ(monitor().level, 25);
}

TEST_F(BacklightControls, TheCommandAsksTheNamedDisplayAndSaysWhatWasAskedOrWhyNot) {
    fake.displays.push_back(secondDisplay(identityRamp()));
    fake.displays[2].name = "\\\\.\\DISPLAY3";
    fake.displays[2].key += "3";
    fake.displays[2].backlights.push_back({});
    fake.displays[2].backlights[0].reachable = false;
    start();
    advanceClock(0);

    const std::string listed = "；连接着的显示器：1 \\\\.\\DISPLAY1、2 \\\\.\\DISPLAY2、3 \\\\.\\DISPLAY3\n";
    const struct {
        Command command;
        CommandReply reply;
    } cases[] = {
        {backlightCommand(1, 30), {exitDone, "显示器 1（\\\\.\\DISPLAY1）的背光正在设为 30%\n"}},
        {{CommandKind::backlight, {100, 0, 0}, false, 0, "\\\\.\\display2"},
         {exitDone, "显示器 2（\\\\.\\DISPLAY2）的背光正在设为 100%\n"}},
        {backlightCommand(3, 50),
         {exitFailed, "显示器 3（\\\\.\\DISPLAY3）的背光无法调节：它不支持 DDC/CI，或在其菜单中关闭了\n"}},
        {backlightCommand(4, 50), {exitBadUsage, "没有编号为 4 的显示器" + listed}},
    };
    for (const auto& c : cases) EXPECT_EQ(hand(c.command), c.reply);
    advanceClock(100);
    EXPECT_EQ(monitor(0).level, 30);
    EXPECT_EQ(monitor(1).level, 80) << "100 % of its own 0..80";
    EXPECT_TRUE(setsTo(2).empty());
    EXPECT_EQ(statusEnd(1), "number=1 correction=0 left-alone=no backlight=30");
    EXPECT_EQ(statusEnd(2), "number=2 correction=0 left-alone=no backlight=100");
    EXPECT_EQ(statusEnd(3), "number=3 correction=0 left-alone=no backlight=none");
}

TEST_F(BacklightControls, TheCommandToASilentOrLockedMonitorFailsWithItsReason) {
    monitor(0).answers = false;
    monitor(1).ignoresSets = true;
    start();
    advanceClock(backlightAnswerMilliseconds);
    // It says where to look: DDC/CI switched off in the monitor's menu gives the same.
    EXPECT_EQ(hand(backlightCommand(1, 30)),
              (CommandReply{exitFailed, "显示器 1（\\\\.\\DISPLAY1）的背光无法调节：它没有应答（请在显示器自己的菜单中打开 "
                                        "DDC/CI，或改用能传递 DDC/CI 的线缆、扩展坞；显示器变化后会再试）\n"}));
    EXPECT_EQ(hand(backlightCommand(2, 25)), (CommandReply{exitDone, "显示器 2（\\\\.\\DISPLAY2）的背光正在设为 25%\n"}));
    advanceClock(100);
    EXPECT_EQ(statusEnd(2), "number=2 correction=0 left-alone=no backlight=50") << "the level it keeps";
    // Asked again all the same: the picture mode that locked it may be gone.
    monitor(1).ignoresSets = false;
    EXPECT_EQ(hand(backlightCommand(2, 25)),
              (CommandReply{exitFailed, "显示器 2（\\\\.\\DISPLAY2）的背光已要求设为 25%，但它上次没有接受新的背光值\n"}));
    advanceClock(100);
    EXPECT_EQ(monitor(1).level, 20);
    EXPECT_EQ(statusEnd(2), "number=2 correction=0 left-alone=no backlight=25");

    open();
    userChoosesInDialog(displayChoice, 0);
    EXPECT_EQ(row(), std::string("greyed — [—] ") + noAnswerText);
    EXPECT_TRUE(setsTo(0).empty());
}

TEST_F(BacklightControls, AMonitorThatKeepsItsLevelGreysTheSliderAtThatLevel) {
    monitor().ignoresSets = true;
    start();
    advanceClock(0);
    open();
    userMovesDialogSlider(backlightSlider, 30);
    advanceClock(100);
    EXPECT_EQ(row(), std::string("greyed 64 [64%] ") + ignoresText);
}

TEST_F(BacklightControls, TheCommandThatStartsTheProgramSetsTheLevelOnceTheMonitorIsFound) {
    monitor().latency = 300;
    fake.arguments = {"--backlight", "1", "35"};
    fake.startedFromConsole = true;
    fake.userSession = [] {
        advanceClock(2000);
        EXPECT_EQ(monitor().level, 35);
        destroyMainWindow();
    };
    programEntry();
    EXPECT_EQ(fake.consoleOutput,
              "程序没有在运行，已启动；显示器 1（\\\\.\\DISPLAY1）的背光将设为 35%（正在查找它的背光，找到后设置）\n");
    EXPECT_EQ(fake.exitCode, 0);
    EXPECT_EQ(monitor().level, 35) << "a close leaves the backlight where it is";
}

// The command that started the program said the level would be set once the
// monitor is found: when the search ends with no monitor that takes it, the
// program says so, once, as a failure with no console is said.
TEST_F(BacklightControls, ALevelAskedAtStartThatNoMonitorTakesIsSaidOnce) {
    const std::string notSet = "显示器 1（\\\\.\\DISPLAY1）的背光没有设为 35%：";
    const struct {
        const char* what;
        void (*monitors)();
        std::string box;  // empty: none
    } cases[] = {
        {"answers", [] {}, ""},
        {"no physical monitor", [] { fake.display(0).backlights.clear(); },
         notSet + "它不支持 DDC/CI，或在其菜单中关闭了"},
        {"DDC/CI switched off", [] { monitor().reachable = false; }, notSet + "它不支持 DDC/CI，或在其菜单中关闭了"},
        {"silent", [] { monitor().answers = false; },
         notSet + "它没有应答（请在显示器自己的菜单中打开 DDC/CI，或改用能传递 DDC/CI 的线缆、扩展坞；显示器变化后会再试）"},
    };
    for (const auto& c : cases) {
        SetUp();
        c.monitors();
        fake.arguments = {"--backlight", "1", "35"};
        fake.startedFromConsole = true;
        fake.userSession = [] {
            advanceClock(backlightAnswerMilliseconds + 1000);
            raiseEvent(mainWindowSource, Event::displaysChanged);  // searched again: said no more
            advanceClock(backlightAnswerMilliseconds + 1000);
            destroyMainWindow();
        };
        programEntry();

        EXPECT_NE(fake.consoleOutput.find("将设为 35%（正在查找它的背光，找到后设置）"), std::string::npos) << c.what;
        if (c.box.empty()) {
            EXPECT_TRUE(fake.messageBoxes.empty()) << c.what;
            EXPECT_EQ(monitor().level, 35) << c.what;
            continue;
        }
        ASSERT_EQ(fake.messageBoxes.size(), 1u) << c.what;
        EXPECT_EQ(fake.messageBoxes[0].text, c.box) << c.what;
        EXPECT_EQ(fake.messageBoxes[0].kind, MessageBoxKind::error) << c.what;
        EXPECT_EQ(fake.messageBoxes[0].title, "renamed brightness") << c.what << ": the program's name, as its other boxes";
    }
}

}  // namespace
