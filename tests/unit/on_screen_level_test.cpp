// The level panel: what it says of each kind of change, on which monitor,
// for how long, the changes that show none, and its switch; the monitors'
// numbers of Identify.
#include <gtest/gtest.h>

#include <fstream>

#include "command_line/record.h"
#include "feedback/identify.h"
#include "feedback/level_change.h"
#include "feedback/monitor_at.h"
#include "feedback/on_screen_level.h"
#include "integration/schedule_settings.h"
#include "platform/system.h"
#include "shell/event_queue.h"
#include "shell/layout.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

namespace {

using enum Control;

constexpr int F9 = 0x78, F10 = 0x79;
// Virtual-key codes given to userPressesHotkey with Alt; in these tests Alt+F10 brings the Night
// text and Alt+F9 the normal one.
constexpr ScreenRect firstMonitor{0, 0, 1920, 1080};
// Rectangles are left, top, right, bottom with the right and bottom edges outside, so the first
// monitor's last pixel is (1919, 1079). The second starts at x 1920 and is 1024 high, shorter than
// the first.
constexpr ScreenRect secondMonitor{1920, 0, 3200, 1024};
// One pointer position on each monitor, used to tell which monitor the panel chooses.
constexpr ScreenPoint overFirst{600, 500}, overSecond{2500, 500};

// Builds a change of one kind with its value and the display it names. With display left at 0, the
// expected texts name no monitor.
LevelChange change(LevelKind kind, int value = 0, int display = 0) {
    LevelChange made{kind, value};
    made.display = display;
    return made;
}

TEST(LevelPanelText, SaysEachKindOfChangeInWordsWithABarWhereItSetsALevel) {
    LevelChange colour{LevelKind::colour};
    // The colour change carries three channel offsets in place of one value, and its text shows no
    // bar.
    colour.channels = {5, 0, -10};
    struct Case {
        LevelChange change;
        std::string text;
        int bar;
    };
    // The brightness bars run from 0 at -100 through 350 at -30 to 750 at +50, five units for each
    // step. For pause, 60 gives the hour wording, 30 gives minutes and 0 gives the end. For
    // leftAlone, noBacklight and schedule, 1 and 0 choose between two texts.
    const Case cases[] = {
        {change(LevelKind::normal), "正常模式", noBar},
        {change(LevelKind::night), "夜间模式", noBar},
        {change(LevelKind::game), "游戏模式", noBar},
        {change(LevelKind::nightBegins), "定时：夜间模式", noBar},
        {change(LevelKind::dayBegins), "定时：正常模式", noBar},
        {change(LevelKind::brightness, -30), "亮度 -30", 350},
        {change(LevelKind::brightness, 50), "亮度 +50", 750},
        {change(LevelKind::brightness, -100), "亮度 -100", 0},
        {colour, "红 +5  绿 0  蓝 -10", noBar},
        {change(LevelKind::savedColour), "已载入保存的色彩", noBar},
        {change(LevelKind::temperature, 3400), "色温 3400 K", 326},
        {change(LevelKind::temperature, 6500), "色温 6500 K", fullBar},
        {change(LevelKind::dimming, 40), "额外调暗 40%", 400},
        {change(LevelKind::correction, -10, 1), "显示器 1 亮度修正 -10", 400},
        {change(LevelKind::leftAlone, 1, 2), "显示器 2 不调节", noBar},
        {change(LevelKind::leftAlone, 0, 2), "显示器 2 恢复调节", noBar},
        {change(LevelKind::backlight, 40, 2), "显示器 2 背光 40%", 400},
        {change(LevelKind::backlight, 100), "背光 100%", fullBar},
        {change(LevelKind::noBacklight, 1, 2), "显示器 2 正在查找背光…", noBar},
        {change(LevelKind::noBacklight, 0), "没有可调的背光", noBar},
        {change(LevelKind::pause, 60), "暂停一小时", noBar},
        {change(LevelKind::pause, 30), "暂停 30 分钟", noBar},
        {change(LevelKind::pause, 0), "暂停已结束", noBar},
        {change(LevelKind::schedule, 1), "定时已开启", noBar},
        {change(LevelKind::schedule, 0), "定时已关闭", noBar},
    };
    for (const Case& c : cases) {
        // Names a failing case by its expected text.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(levelPanelText(c.change), (LevelPanelText{c.text, c.bar}));
    }
}

TEST(MonitorAt, APointIsOnTheMonitorHoldingItElseOnTheNearest) {
    // The empty rectangle in the middle is passed over but still counts in the indices, so the
    // second monitor is index 2.
    const ScreenRect monitors[] = {firstMonitor, ScreenRect{}, secondMonitor};
    struct Case {
        const char* name;
        ScreenPoint point;
        std::size_t at;
    };
    // (2500, 1050) lies 26 pixels below the second monitor and 580 to the right of the first, so
    // the nearer second wins. (-300, 500) is 300 left of the first, and (9000, -40) is nearest the
    // second.
    const Case cases[] = {
        {"inside the first", {0, 0}, 0},
        {"the first's last pixel", {1919, 1079}, 0},
        {"the second's first pixel", {1920, 0}, 2},
        {"under the shorter second, nearer it", {2500, 1050}, 2},
        {"left of every monitor", {-300, 500}, 0},
        {"far right", {9000, -40}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rectangleAt(c.point, monitors), std::optional<std::size_t>{c.at});
    }
    // Neither rectangle has any area, since the second is zero wide, so no rectangle holds or is
    // near the point and the answer is empty.
    const ScreenRect none[] = {ScreenRect{}, ScreenRect{5, 5, 5, 9}};
    EXPECT_EQ(rectangleAt({0, 0}, none), std::nullopt) << "no rectangle at all";
}

// Sends a command as it would arrive from another process: it is encoded, handed to
// commandArrives, and the answer decoded. No answer gives nullopt.
std::optional<CommandReply> hand(const Command& command) {
    const std::optional<std::vector<std::uint8_t>> answer = commandArrives(encodeRequest(command));
    if (!answer) return std::nullopt;
    return decodeReply(*answer);
}

// Two monitors side by side, the pointer over the second.
class OnScreenLevelShown : public ::testing::Test {
protected:
    // Each test starts from a fresh fake with a second display of gamma 0.9 to the right of the
    // first, and the pointer over it.
    void SetUp() override {
        resetFake();
        fake.displays.push_back(secondDisplay(gammaRamp(0.9)));
        fake.pointer = overSecond;
    }
    static void start() {
        // Loads the main window, then clears the log so any count a test takes covers only what
        // follows the start.
        loadMainWindow(mainWindowLayout, raiseEvent);
        fake.log.clear();
    }
    // The panel's timer is the sign that the panel is up; these tests expect it to run only while
    // the panel is shown.
    static bool panelTimerRuns() { return fake.timers.count(levelPanelTimer) == 1; }
};

TEST_F(OnScreenLevelShown, AKeyShowsItAtTheMonitorUnderThePointerForItsTimeAndNoTimerRunsOtherwise) {
    start();
    EXPECT_FALSE(panelTimerRuns());
    // Alt+F10 is Night, and the panel goes to the monitor under the pointer, which is the second.
    userPressesHotkey(modifierAlt, F10);
    EXPECT_TRUE(fake.levelPanel.shown);
    EXPECT_EQ(fake.levelPanel.text, "夜间模式");
    EXPECT_EQ(fake.levelPanel.bar, noBar);
    EXPECT_EQ(fake.levelPanel.monitor, secondMonitor);
    ASSERT_TRUE(panelTimerRuns());
    EXPECT_EQ(fake.timers.at(levelPanelTimer).interval, levelPanelMilliseconds);

    // One millisecond short of its time the panel is still up. The last millisecond takes it down
    // and stops its timer.
    advanceClock(levelPanelMilliseconds - 1);
    EXPECT_TRUE(fake.levelPanel.shown);
    advanceClock(1);
    EXPECT_FALSE(fake.levelPanel.shown);
    EXPECT_FALSE(panelTimerRuns()) << "no timer while it is not shown";
}

TEST_F(OnScreenLevelShown, OneChangeAfterAnotherMovesTheSamePanelAndGivesItItsWholeTime) {
    start();
    userPressesHotkey(modifierAlt, F10);
    advanceClock(1000);
    // After 1000 ms the pointer moves to the first monitor, and the next change must follow it
    // there.
    fake.pointer = overFirst;
    userPressesHotkey(modifierAlt, F9);
    EXPECT_EQ(fake.levelPanel.text, "正常模式");
    EXPECT_EQ(fake.levelPanel.monitor, firstMonitor);
    // Drawn twice, once per change, with no hide between them: the one panel is redrawn in its new
    // place.
    EXPECT_EQ(fake.levelPanel.drawn, 2);
    EXPECT_EQ(loggedCount("hideLevelPanel"), 0) << "moved, not taken down and put up again";

    // This point is 1000 ms past the first press's end, so a timer left over from the first press
    // would already have hidden the panel.
    advanceClock(levelPanelMilliseconds - 1);
    EXPECT_TRUE(fake.levelPanel.shown) << "the second change's time counts from it";
    advanceClock(1);
    EXPECT_FALSE(fake.levelPanel.shown);
}

TEST_F(OnScreenLevelShown, AChangeInTheWindowOrANonChangeShowsNone) {
    start();
    // A click, two slider moves, loading a saved colour and a status command must all leave the
    // panel undrawn and its timer off.
    userClicks(nightButton);
    userMovesSlider(brightnessSlider, 120);
    userMovesSlider(redSlider, 40);
    userClicks(loadColourButton);
    ASSERT_EQ(hand({CommandKind::status})->exitCode, exitDone);
    EXPECT_EQ(fake.levelPanel.drawn, 0);
    EXPECT_FALSE(panelTimerRuns());
}

TEST_F(OnScreenLevelShown, ACommandShowsWhatItSetAndOneForADisplayShowsOnThatDisplaysMonitor) {
    start();
    ASSERT_EQ(hand({CommandKind::brightness, {-40, 0, 0}})->exitCode, exitDone);
    EXPECT_EQ(fake.levelPanel.text, "亮度 -40");
    // -40 gives a bar of 300 at five units per step from 0 at -100. The pointer is still over the
    // second monitor.
    EXPECT_EQ(fake.levelPanel.bar, 300);
    EXPECT_EQ(fake.levelPanel.monitor, secondMonitor);

    fake.pointer = overFirst;
    // A correction for display 2 goes on display 2's monitor, although the pointer is now over the
    // first.
    ASSERT_EQ(hand({CommandKind::correction, {-10, 0, 0}, false, 2})->exitCode, exitDone);
    EXPECT_EQ(fake.levelPanel.text, "显示器 2 亮度修正 -10");
    EXPECT_EQ(fake.levelPanel.monitor, secondMonitor) << "the display's own, wherever the pointer is";

    // The draw count before the failing command, to show that the command draws nothing.
    const int drawn = fake.levelPanel.drawn;
    ASSERT_NE(hand({CommandKind::correction, {-10, 0, 0}, false, 7})->exitCode, exitDone) << "no display 7";
    EXPECT_EQ(fake.levelPanel.drawn, drawn) << "a command that failed changed nothing to show";
}

TEST_F(OnScreenLevelShown, AScheduleBoundaryShowsItsPeriod) {
    // A schedule from 22:00 to 06:00 with the clock at 21:59, so the minute advanced below crosses
    // 22:00.
    writeStoredSchedule({"Yes", "22:00", "06:00", "", "", "0", ""});
    setLocalTime({2024, 6, 10, 21, 59, 0});
    start();
    EXPECT_EQ(fake.levelPanel.drawn, 0) << "the start is no boundary";
    advanceClock(60'000);
    EXPECT_TRUE(fake.levelPanel.shown);
    EXPECT_EQ(fake.levelPanel.text, "定时：夜间模式");
}

TEST_F(OnScreenLevelShown, SwitchedOffInTheFileItShowsNothingAndStartsNoTimer) {
    // The setting is written to Save.ini before the start, with CRLF line ends, so the program
    // reads it on loading.
    std::ofstream(fake.runDirectory + "/Save.ini", std::ios::binary) << "[Interface]\r\nOn-screen level=No\r\n";
    start();
    userPressesHotkey(modifierAlt, F10);
    // Neither a hotkey nor a command draws while the panel is switched off.
    ASSERT_EQ(hand({CommandKind::dim, {30, 0, 0}})->exitCode, exitDone);
    EXPECT_EQ(fake.levelPanel.drawn, 0);
    EXPECT_FALSE(panelTimerRuns());
}

TEST_F(OnScreenLevelShown, IdentifyShowsEachDisplaysNumberAndNameOnItsMonitorForThreeSeconds) {
    start();
    ASSERT_EQ(hand({CommandKind::identify})->exitCode, exitDone);
    // One identity per display, numbered from 1 in display order and given the system's device
    // name.
    ASSERT_EQ(fake.identities.size(), 2u);
    EXPECT_EQ(fake.identities[0].monitor, firstMonitor);
    EXPECT_EQ(fake.identities[0].number, "1");
    EXPECT_EQ(fake.identities[0].name, "\\\\.\\DISPLAY1");
    EXPECT_EQ(fake.identities[1].monitor, secondMonitor);
    EXPECT_EQ(fake.identities[1].number, "2");
    EXPECT_EQ(fake.identities[1].name, "\\\\.\\DISPLAY2");
    EXPECT_EQ(fake.timers.at(identifyTimer).interval, identifyMilliseconds);

    // The second Identify, 2000 ms in, restarts the timer. One millisecond short of
    // identifyMilliseconds after it both numbers remain, although the first request's time has
    // passed.
    advanceClock(2000);
    hand({CommandKind::identify});  // asked again: the numbers get their whole time afresh
    advanceClock(identifyMilliseconds - 1);
    EXPECT_EQ(fake.identities.size(), 2u);
    advanceClock(1);
    EXPECT_TRUE(fake.identities.empty());
    // The identify timer goes when the numbers go.
    EXPECT_EQ(fake.timers.count(identifyTimer), 0u);
}

}  // namespace
