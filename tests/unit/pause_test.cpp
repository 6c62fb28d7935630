// Pauses, against the fake: which window in front pauses which display, what
// a pause writes and what it leaves, how it ends (the window goes, a change by
// hand, the timer), and that a left-alone display, a kill, a crash and a close
// are safe during one. The fake reports the window in front as the system's
// window events would; Wine delivers none of them (see the README).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "command_line/record.h"
#include "controller/brightness.h"
#include "engine/transform.h"
#include "feedback/on_screen_level.h"
#include "integration/pause_settings.h"
#include "integration/schedule_settings.h"
#include "platform/system.h"
#include "pause/pause.h"
#include "pause/pause_settings.h"
#include "pause/window_on_monitors.h"
#include "schedule/scheduler.h"
#include "shell/event_queue.h"
#include "shell/layout.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

namespace {

using enum Control;

constexpr ScreenRect firstMonitor{0, 0, 1920, 1080};
// The same geometry as the panel tests: right and bottom edges lie outside, and the second monitor
// is 1024 high beside the 1080-high first.
constexpr ScreenRect secondMonitor{1920, 0, 3200, 1024};
// The second display's key as it appears in Save.ini; it is used below to mark that display left
// alone.
const std::string secondKey = "\\\\?\\DISPLAY#Default_Monitor#0001&0000#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";

// fillsMonitor is true only when the window covers every pixel of the monitor. Going past the
// edges is allowed; falling one pixel short on any side is not.
TEST(WindowOnMonitors, FillsAMonitorOnlyWhenItsRectangleCoversTheWholeMonitor) {
    struct Case {
        const char* name;
        ScreenRect window;
        bool fillsFirst, fillsSecond;
    };
    // "Beyond it on every side" reaches only x 1921, so it fills the first monitor but not the
    // second. The maximised frame stops at y 1048, 32 short of the first's 1080.
    const Case cases[] = {
        {"exactly the first monitor", firstMonitor, true, false},
        {"exactly the second monitor", secondMonitor, false, true},
        {"a pixel short on the right", {0, 0, 1919, 1080}, false, false},
        {"a pixel short at the bottom", {1920, 0, 3200, 1023}, false, false},
        {"a pixel short at the left", {1921, 0, 3200, 1024}, false, false},
        {"beyond it on every side", {-1, -1, 1921, 1081}, true, false},
        {"maximised, the taskbar left uncovered", {-8, -8, 1928, 1048}, false, false},
        {"across both monitors", {0, 0, 3200, 1080}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fillsMonitor(c.window, firstMonitor), c.fillsFirst);
        EXPECT_EQ(fillsMonitor(c.window, secondMonitor), c.fillsSecond);
    }
    // A monitor rectangle with no area is never filled, however large the window.
    EXPECT_FALSE(fillsMonitor({-100, -100, 10000, 10000}, ScreenRect{})) << "an empty monitor: nothing to fill";
}

TEST(WindowOnMonitors, AWindowIsOnTheMonitorShowingMostOfItAndAnyShowingAQuarter) {
    // The empty third rectangle never appears in any result.
    const ScreenRect monitors[] = {firstMonitor, secondMonitor, ScreenRect{}};
    struct Case {
        const char* name;
        ScreenRect window;
        std::vector<std::size_t> under;
    };
    // "Half on each" puts 400 of the window's 800 pixels of width on each monitor, so both count.
    // "A fifth on the first" puts 160 of 800 there, under a quarter, so only the second counts.
    // The maximised frame's 8 pixels on the second count for nothing.
    const Case cases[] = {
        {"inside the first", {100, 100, 900, 700}, {0}},
        {"inside the second", {2000, 100, 2600, 700}, {1}},
        {"half on each", {1520, 100, 2320, 700}, {0, 1}},
        {"a maximised frame 8 pixels onto the next", {-8, -8, 1928, 1048}, {0}},
        {"a fifth on the first", {1760, 100, 2560, 700}, {1}},
        {"nowhere on the desktop", {5000, 5000, 5100, 5100}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(monitorsUnder(c.window, monitors), c.under);
    }
}

// readProgramList splits on ';', trims spaces and tabs, and keeps the first spelling of a name
// that comes twice in any case. It joins what it keeps with "; ".
TEST(ProgramList, KeepsTheSoundNamesEachOnceAndSaysWhatItLeftOut) {
    struct Case {
        const char* typed;
        const char* names;
        const char* faults;
    };
    // Faults come in the order met, joined by a full-width semicolon, with the empty-name fault
    // once and last however many empty names there are. An empty or blank list has no fault.
    const Case cases[] = {
        {"photoshop.exe; vlc.exe", "photoshop.exe; vlc.exe", ""},
        {"  VLC.exe ;vlc.EXE;\tmpv.exe  ", "VLC.exe; mpv.exe", ""},
        {"", "", ""},
        {"   ", "", ""},
        {"C:\\Tools\\vlc.exe; mpv.exe", "mpv.exe", "“C:\\Tools\\vlc.exe”是路径，只写文件名，如 vlc.exe"},
        {"games/a.exe", "", "“games/a.exe”是路径，只写文件名，如 vlc.exe"},
        {"a.exe;;b.exe", "a.exe; b.exe", "有空的名称"},
        {"a.exe;", "a.exe", "有空的名称"},
        {"a?.exe; b.exe", "b.exe", "“a?.exe”不是文件名"},
        {"x:y.exe; ;q|r.exe", "", "“x:y.exe”是路径，只写文件名，如 vlc.exe；“q|r.exe”不是文件名；有空的名称"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const ProgramList list = readProgramList(c.typed);
        EXPECT_EQ(list.names, c.names);
        EXPECT_EQ(list.faults, c.faults);
    }
}

TEST(ProgramList, TakesThirtyTwoNamesAndSaysFromWhichOneItStopped) {
    std::string typed;
    // 34 distinct names plus a repeat of p1.exe. Only the first 32 are taken, the fault names
    // p33.exe as the first one left out, and the repeat adds nothing.
    for (int i = 1; i <= 34; ++i) typed += "p" + std::to_string(i) + ".exe;";
    typed += "p1.exe";
    const ProgramList list = readProgramList(typed);
    EXPECT_TRUE(listsProgram(list.names, "p32.exe"));
    EXPECT_FALSE(listsProgram(list.names, "p33.exe"));
    EXPECT_EQ(list.faults, "“p33.exe”起超过 32 个，没有采用");
}

// A name matches only as a whole file name, ignoring case. One that merely contains or begins a
// listed name does not match, and an empty name or an empty list matches nothing.
TEST(ProgramList, NamesAProgramByItsWholeFileNameInAnyCase) {
    const std::string list = readProgramList("Photoshop.exe; vlc.exe").names;
    EXPECT_TRUE(listsProgram(list, "PHOTOSHOP.EXE"));
    EXPECT_TRUE(listsProgram(list, "vlc.exe"));
    EXPECT_FALSE(listsProgram(list, "avlc.exe"));
    EXPECT_FALSE(listsProgram(list, "vlc"));
    EXPECT_FALSE(listsProgram(list, ""));
    EXPECT_FALSE(listsProgram("", "vlc.exe"));
}

// Sends a command as it would arrive from another process and decodes the answer, or gives nullopt
// when there is none.
std::optional<CommandReply> hand(const Command& command) {
    const std::optional<std::vector<std::uint8_t>> answer = commandArrives(encodeRequest(command));
    if (!answer) return std::nullopt;
    return decodeReply(*answer);
}

// Returns the status reply from "pause " to its end, or empty when there is no reply or no pause
// line. The tests compare it with the whole expected line, newline included.
std::string pauseLine() {
    const std::optional<CommandReply> reply = hand({CommandKind::status});
    if (!reply) return {};
    const std::size_t at = reply->text.find("pause ");
    return at == std::string::npos ? std::string() : reply->text.substr(at);
}

std::string settingsFile() {
    // Reads Save.ini in binary so the CRLF line ends stay for the comparison.
    std::ifstream in(fake.runDirectory + "/Save.ini", std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Night for a display is its original ramp with -15 on each channel. Both the Night button and
// Alt+F10 produce it in these tests.
GammaRamp nightOf(const GammaRamp& original) {
    return computeRamp(original, {-15, -15, -15});
}

// A window of another program, at this place.
ForegroundWindow window(NativeHandle handle, ScreenRect area) {
    // Only the handle and area are set; the other flags keep their defaults unless a test sets
    // them.
    ForegroundWindow found;
    found.handle = handle;
    found.area = area;
    return found;
}

// Handles of other programs' windows. SetUp maps them to file names, the player's in capitals, so
// a list naming vlc.exe must match it ignoring case.
constexpr NativeHandle game = 0x5000, editor = 0x6000, player = 0x7000;

// The program with two displays (the second right of the first, its own
// gamma 0.9), started with these [Pause] settings.
class Pauses : public ::testing::Test {
protected:
    void SetUp() override {
        resetFake();
        fake.displays.push_back(secondDisplay(gammaRamp(0.9)));
        // The editor starts in front, in a window on the first monitor that fills no monitor.
        fake.foreground = window(editor, {100, 100, 900, 700});
        fake.windowPrograms = {{game, "game.exe"}, {editor, "notepad.exe"}, {player, "VLC.exe"}};
    }

    static void start(const char* fullScreen, const char* programs = "") {
        // Stores the [Pause] settings, full screen Yes or No and the program list, before the
        // window loads so the program starts with them.
        writeStoredPause({fullScreen, programs});
        loadMainWindow(mainWindowLayout, raiseEvent);
    }
    static void forgetWrites() {
        // Clears each fake display's record of writes, so a test counts only the writes after this
        // point; what each display shows stays.
        for (FakeDisplay& display : fake.displays) display.writes.clear();
    }

    // The ramps the first and second displays show before the program changes them, and the ones a
    // pause gives back.
    static inline const GammaRamp identity = identityRamp();
    static inline const GammaRamp secondOriginal = gammaRamp(0.9);
};

TEST_F(Pauses, AFullScreenWindowPausesTheDisplayItCoversAndItsGoingGivesTheNightBackInOneWrite) {
    start("Yes");
    EXPECT_TRUE(fake.followingForeground);
    userClicks(nightButton);
    // Night plus a dim of 40 gives one overlay per monitor, two in all, before any pause.
    ASSERT_EQ(hand({CommandKind::dim, {40, 0, 0}})->exitCode, exitDone);
    ASSERT_EQ(fake.overlays.size(), 2u);
    forgetWrites();

    // The game fills the second monitor, so that display alone gets its own ramp back in one write
    // and loses its overlay.
    windowInFront(window(game, secondMonitor));
    EXPECT_TRUE(fake.display(0).writes.empty()) << "the first display keeps Night";
    EXPECT_EQ(fake.display(1).writes, std::vector<GammaRamp>{secondOriginal}) << "its own ramp, once";
    ASSERT_EQ(fake.overlays.size(), 1u) << "no overlay on the paused monitor";
    EXPECT_EQ(fake.overlays[0].area, firstMonitor);
    EXPECT_EQ(pauseLine(), "pause active=yes reason=full-screen program=game.exe displays=2 until=none\n");

    forgetWrites();
    // The editor coming in front ends the pause. The second display goes straight to Night in one
    // write, without passing through its original.
    windowInFront(window(editor, {100, 100, 900, 700}));
    EXPECT_TRUE(fake.display(0).writes.empty());
    EXPECT_EQ(fake.display(1).writes, std::vector<GammaRamp>{nightOf(secondOriginal)}) << "Night again, in one write";
    EXPECT_EQ(fake.overlays.size(), 2u);
    EXPECT_EQ(pauseLine(), "pause active=no reason=none program=none displays=none until=none\n");
}

TEST_F(Pauses, OnlyAWindowThatFillsAWholeMonitorIsFullScreen) {
    struct Case {
        const char* name;
        ForegroundWindow front;
        bool firstPaused, secondPaused;
    };
    ForegroundWindow desktop = window(0x100, {0, 0, 3200, 1080}), minimised = window(game, firstMonitor),
                     own = window(0x1000, firstMonitor), maximisedWithoutTaskbar = window(game, {1912, -8, 3208, 1032});
    desktop.shell = true;
    // This window covers the whole second monitor (1912 to 3208 by -8 to 1032), yet as a framed
    // maximised window it does not count as full screen.
    maximisedWithoutTaskbar.framedMaximised = true;
    minimised.minimised = true;
    // The desktop, a minimised window and one of the program's own each pause nothing, even where
    // their rectangle fills a monitor.
    own.own = true;
    const Case cases[] = {
        {"it fills the first monitor", window(game, firstMonitor), true, false},
        {"a pixel short", window(game, {0, 0, 1920, 1079}), false, false},
        {"the desktop", desktop, false, false},
        {"maximised, the taskbar uncovered", window(game, {-8, -8, 1928, 1048}), false, false},
        {"maximised with its title bar on a monitor with no taskbar", maximisedWithoutTaskbar, false, false},
        {"it fills both monitors", window(game, {0, 0, 3200, 1080}), true, true},
        {"minimised", minimised, false, false},
        {"one of the program's own", own, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts afresh, so a pause left by the case before cannot carry over.
        SetUp();
        start("Yes");
        userClicks(nightButton);
        windowInFront(c.front);
        const DisplaySet& displays = programState().displays;
        EXPECT_EQ(displays.displays[0].paused, c.firstPaused);
        EXPECT_EQ(displays.displays[1].paused, c.secondPaused);
        // A paused display shows its original ramp; one that is not paused shows Night.
        EXPECT_EQ(fake.display(0).ramp, c.firstPaused ? identity : nightOf(identity));
        EXPECT_EQ(fake.display(1).ramp, c.secondPaused ? secondOriginal : nightOf(secondOriginal));
    }
}

TEST_F(Pauses, ANamedProgramPausesTheDisplayItIsOnAndItsNameIsReadOncePerWindowInFront) {
    // Full screen is off and two programs are named, so only those names can pause.
    start("No", "photoshop.exe; vlc.exe");
    userClicks(nightButton);
    forgetWrites();

    // The player maps to VLC.exe, which the lowercase vlc.exe in the list names.
    windowInFront(window(player, {2000, 100, 2600, 700}));  // VLC.exe, in a window on the second monitor
    // The count of file-name reads so far, to show that later moves of the same window read no
    // name.
    const int namesRead = loggedCount("processFileName");
    EXPECT_EQ(fake.display(1).writes, std::vector<GammaRamp>{secondOriginal});
    EXPECT_TRUE(fake.display(0).writes.empty());
    EXPECT_EQ(pauseLine(), "pause active=yes reason=program program=VLC.exe displays=2 until=none\n");

    // Dragged to the first monitor: the pause follows it; its name is not read again.
    forgetWrites();
    // The pause follows the window: the first display gets its original and the second gets Night,
    // one write each.
    windowInFront(window(player, {100, 100, 700, 700}));
    EXPECT_EQ(fake.display(0).writes, std::vector<GammaRamp>{identity});
    EXPECT_EQ(fake.display(1).writes, std::vector<GammaRamp>{nightOf(secondOriginal)});
    EXPECT_EQ(loggedCount("processFileName"), namesRead);

    // Another program's window, not full screen and not named: nothing is paused.
    windowInFront(window(editor, {100, 100, 700, 700}));
    // The editor comes in front and then moves. Its name is read once for the two events.
    windowInFront(window(editor, {150, 100, 750, 700}));
    EXPECT_EQ(fake.display(0).ramp, nightOf(identity));
    EXPECT_EQ(loggedCount("processFileName"), namesRead + 1) << "once for each window that came in front";
}

TEST_F(Pauses, AGameThatPutItsOwnRampThereKeepsItAndTheEndGivesTheNightBack) {
    start("Yes");
    userClicks(nightButton);
    const GammaRamp gamesOwn = gammaRamp(1.4);
    // The game writes its own ramp to the second display before the pause begins.
    otherProgramWrites(fake.display(1), gamesOwn);
    forgetWrites();

    windowInFront(window(game, secondMonitor));
    // The pause leaves a display alone when it is showing a ramp the program did not write.
    EXPECT_TRUE(fake.display(1).writes.empty()) << "not the program's ramp: left as it is";
    windowInFront(window(editor, {100, 100, 900, 700}));
    // The end still writes Night over the game's ramp, in one write.
    EXPECT_EQ(fake.display(1).writes, std::vector<GammaRamp>{nightOf(secondOriginal)});
}

TEST_F(Pauses, WhilePausedARampSetAfterAResetAnUnlockOrByTheGameStaysThere) {
    start("Yes");
    userClicks(nightButton);
    windowInFront(window(game, secondMonitor));
    forgetWrites();

    // A game ramp goes on the paused display and a reset goes on the other, followed by a wake, a
    // lock, an unlock and ten seconds of rechecks.
    const GammaRamp gamesOwn = gammaRamp(1.4);
    otherProgramWrites(fake.display(1), gamesOwn);  // the game's brightness setting
    otherProgramWrites(fake.display(0), identity);  // a driver's reset
    raiseEvent(mainWindowSource, Event::displaysWoke, 0);
    raiseEvent(mainWindowSource, Event::sessionChanged, static_cast<int>(SessionChange::locked));
    raiseEvent(mainWindowSource, Event::sessionChanged, static_cast<int>(SessionChange::unlocked));
    advanceClock(10'000);  // the keeper's rechecks and its watchdog
    EXPECT_FALSE(fake.display(0).writes.empty()) << "the first display's Night is re-asserted";
    EXPECT_EQ(fake.display(0).ramp, nightOf(identity));
    // The paused display has no write and keeps the game's ramp through all of them.
    EXPECT_TRUE(fake.display(1).writes.empty());
    EXPECT_EQ(fake.display(1).ramp, gamesOwn);

    windowInFront(window(editor, {100, 100, 900, 700}));
    // Only the pause's end writes the paused display, again in one write.
    EXPECT_EQ(fake.display(1).writes, std::vector<GammaRamp>{nightOf(secondOriginal)});
}

TEST_F(Pauses, AnEventThatChangesNothingWritesNothing) {
    start("Yes", "vlc.exe");
    // At neutral a pause has nothing to take back, and its end nothing to give.
    windowInFront(window(game, secondMonitor));
    // With no level in place the display keeps the game's ramp through the pause and its end.
    otherProgramWrites(fake.display(1), gammaRamp(1.4));
    windowInFront(window(editor, {100, 100, 900, 700}));
    EXPECT_TRUE(fake.display(0).writes.empty());
    EXPECT_TRUE(fake.display(1).writes.empty()) << "the game's ramp stays, as the keeper leaves it at neutral";

    // Night is put in place, then the second display is paused again.
    userClicks(nightButton);
    windowInFront(window(game, secondMonitor));
    forgetWrites();
    // The ramp reads counted once the pause is in place.
    const std::size_t reads = static_cast<std::size_t>(loggedCount("getDeviceGammaRamp"));

    windowInFront(window(game, secondMonitor));  // it moved onto the same place
    // The editor coming in front ends the pause, which reads displays and writes the second once.
    windowInFront(window(editor, {100, 100, 900, 700}));
    windowInFront(window(editor, {200, 100, 1000, 700}));
    const std::size_t readsAfterEnd = static_cast<std::size_t>(loggedCount("getDeviceGammaRamp"));
    windowInFront(window(editor, {300, 100, 1100, 700}));
    EXPECT_EQ(fake.display(0).writes.size(), 0u);
    EXPECT_EQ(fake.display(1).writes.size(), 1u) << "only the pause's end";
    EXPECT_EQ(static_cast<std::size_t>(loggedCount("getDeviceGammaRamp")), readsAfterEnd)
        << "a move of a window that pauses nothing reads no display";
    // The end did read displays, so the count staying the same afterwards shows that the editor's
    // later move read none.
    EXPECT_GT(readsAfterEnd, reads);
}

TEST_F(Pauses, TheEndInTheMiddleOfAFadeIsWhereTheFadeHasGotInOneWrite) {
    writeStoredSchedule({"Yes", "22:00", "06:00", "", "", "20", ""});
    // A 22:00 to 06:00 schedule started at 21:59; the test below takes 22:10 as partway into the
    // fade to Night.
    setLocalTime({2024, 6, 10, 21, 59, 0});
    start("Yes");
    windowInFront(window(game, secondMonitor));
    forgetWrites();

    advanceClock(11 * 60'000);  // 22:10, halfway through the fade to Night
    EXPECT_FALSE(fake.display(0).writes.empty()) << "the fade goes on elsewhere";
    EXPECT_TRUE(fake.display(1).writes.empty()) << "not while paused";
    // The brightness slider's position mid-fade. position - 100 is the brightness passed to
    // offsetsForBrightness, so a position below 100 means the fade has begun dimming.
    const int position = fake.sliderPositions[indexOf(brightnessSlider)];
    ASSERT_LT(position, 100);
    ASSERT_GT(position, 70);

    windowInFront(window(editor, {100, 100, 900, 700}));
    // The end writes the second display straight to where the fade has got, computed from its own
    // original, in one write. The first display shows the same brightness from its original.
    const GammaRamp now = computeRamp(secondOriginal, offsetsForBrightness(position - 100));
    EXPECT_EQ(fake.display(1).writes, std::vector<GammaRamp>{now});
    EXPECT_EQ(fake.display(0).ramp, computeRamp(identity, offsetsForBrightness(position - 100)));
}

// A change by hand during a pause ends it at once, each paused display getting it in one write.
TEST_F(Pauses, AChangeByHandEndsItAtOnceUntilTheWindowComesInFrontAgain) {
    struct Change {
        const char* name;
        std::function<void()> make;
        // The expected ramps give -15 per channel for Night and -20 for both the slider at 60 and
        // --brightness -40. For --dim 30 they give the -25 left by the slider at 50, so dimming
        // does not change the ramp.
        GammaRamp shown;  // what the second display shows after it
    };
    const Change changes[] = {
        {"Night", [] { userClicks(nightButton); }, nightOf(secondOriginal)},
        {"Alt+F10", [] { userPressesHotkey(modifierAlt, 0x79); }, nightOf(secondOriginal)},
        {"the slider", [] { userMovesSlider(brightnessSlider, 60); }, computeRamp(secondOriginal, {-20, -20, -20})},
        {"--brightness", [] { hand({CommandKind::brightness, {-40, 0, 0}}); },
         computeRamp(secondOriginal, {-20, -20, -20})},
        {"--dim", [] { hand({CommandKind::dim, {30, 0, 0}}); }, computeRamp(secondOriginal, {-25, -25, -25})},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Each change starts afresh. The slider at 50 puts a level in place, so the pause has
        // something to take back.
        SetUp();
        start("Yes");
        userMovesSlider(brightnessSlider, 50);
        windowInFront(window(game, secondMonitor));
        forgetWrites();

        change.make();
        // The pause is gone as soon as the change is made.
        EXPECT_EQ(fake.display(1).writes, std::vector<GammaRamp>{change.shown}) << "shown at once, in one write";
        EXPECT_EQ(pauseLine(), "pause active=no reason=none program=none displays=none until=none\n");
        // The same window moving does not pause again. Only coming in front anew, after the
        // editor, pauses it.
        windowInFront(window(game, secondMonitor));  // the same window moves: still no pause
        EXPECT_EQ(fake.display(1).ramp, change.shown);

        // The next time it comes in front, it pauses again.
        windowInFront(window(editor, {100, 100, 900, 700}));
        windowInFront(window(game, secondMonitor));
        EXPECT_EQ(fake.display(1).ramp, secondOriginal);
    }
}

TEST_F(Pauses, ADisplayLeftAloneIsWrittenByNoPauseNorItsEnd) {
    // Marks the second display left alone in Save.ini, under its key, before the start.
    std::ofstream(fake.runDirectory + "/Save.ini", std::ios::binary)
        << "[Displays left alone]\r\n" + secondKey + "=Yes\r\n";
    start("Yes");
    userClicks(nightButton);
    // A ramp another program puts on the left-alone display.
    otherProgramWrites(fake.display(1), gammaRamp(1.3));
    // A window over both monitors pauses only the first. The 5-minute timed pause that follows
    // ends within the 6 minutes advanced and gives the first its Night back.
    windowInFront(window(game, {0, 0, 3200, 1080}));
    EXPECT_EQ(fake.display(0).ramp, identity);
    windowInFront(window(editor, {100, 100, 900, 700}));
    hand({CommandKind::pause, {5, 0, 0}});
    advanceClock(6 * 60'000);
    EXPECT_EQ(fake.display(0).ramp, nightOf(identity));
    // The left-alone display gets no write from the full-screen pause, the timed pause or their
    // ends.
    EXPECT_TRUE(fake.display(1).writes.empty());
    EXPECT_EQ(fake.display(1).ramp, gammaRamp(1.3));
}

TEST_F(Pauses, TheTimedPauseCoversEveryDisplayWithItsOneTimerUntilItEnds) {
    start("No");
    userClicks(nightButton);
    forgetWrites();
    // The clock is at 14:20, so a 30-minute pause runs until 14:50, as both the reply and the
    // status line say.
    setLocalTime({2024, 6, 10, 14, 20, 0});

    const std::optional<CommandReply> reply = hand({CommandKind::pause, {30, 0, 0}});
    EXPECT_EQ(reply, (CommandReply{exitDone, "每个显示器暂停到 14:50\n"}));
    EXPECT_EQ(fake.display(0).writes, std::vector<GammaRamp>{identity});
    EXPECT_EQ(fake.display(1).writes, std::vector<GammaRamp>{secondOriginal});
    // A timed pause covers both displays, listed as 1,2.
    EXPECT_EQ(pauseLine(), "pause active=yes reason=timed program=none displays=1,2 until=2024-06-10T14:50\n");
    // The system menu's second item has different text while the timed pause runs, and takes its
    // hour-pause text back when the pause ends.
    EXPECT_EQ(fake.systemMenuItems[1], "继续(&P)");
    // Collects every running timer except the panel's; only the pause timer may remain.
    std::vector<int> running;
    for (const auto& [timer, _] : fake.timers) {
        if (timer != levelPanelTimer) running.push_back(timer);
    }
    EXPECT_EQ(running, std::vector<int>{pauseTimer}) << "its own timer only, beside the panel's: the keeper has nothing to keep";

    // One millisecond short, each display still has its one write. The last millisecond ends the
    // pause, and the Night ramp becomes each display's second write.
    advanceClock(30 * 60'000 - 1);
    EXPECT_EQ(fake.display(0).writes.size(), 1u);
    advanceClock(1);
    EXPECT_EQ(fake.display(0).writes, (std::vector<GammaRamp>{identity, nightOf(identity)}));
    EXPECT_EQ(fake.display(1).writes, (std::vector<GammaRamp>{secondOriginal, nightOf(secondOriginal)}));
    EXPECT_EQ(fake.systemMenuItems[1], "暂停一小时(&P)");
    EXPECT_EQ(fake.timers.count(pauseTimer), 0u);
    EXPECT_EQ(pauseLine(), "pause active=no reason=none program=none displays=none until=none\n");

    // From the system menu: an hour, and the same item ends it.
    userChoosesSystemMenuItem(SystemMenuItem::pause);
    EXPECT_EQ(fake.display(0).ramp, identity);
    // The menu's pause runs for an hour, 3,600,000 ms, and choosing the item again ends it and
    // removes its timer.
    EXPECT_EQ(fake.timers.at(pauseTimer).interval, 60u * 60'000u);
    userChoosesSystemMenuItem(SystemMenuItem::pause);
    EXPECT_EQ(fake.display(0).ramp, nightOf(identity));
    EXPECT_EQ(fake.timers.count(pauseTimer), 0u);
    // With no timed pause running, --pause 0 still answers exitDone and says there is none.
    EXPECT_EQ(hand({CommandKind::pause, {0, 0, 0}}), (CommandReply{exitDone, "没有定时的暂停\n"}));
}

TEST_F(Pauses, APauseBegunWhileTheSessionIsLockedShowsTheOwnRampsAtTheUnlock) {
    start("Yes");
    userClicks(nightButton);
    raiseEvent(mainWindowSource, Event::sessionChanged, static_cast<int>(SessionChange::locked));
    forgetWrites();

    // A full-screen pause and a timed pause begun while the session is locked write nothing; both
    // wait for the unlock.
    windowInFront(window(game, secondMonitor));
    ASSERT_EQ(hand({CommandKind::pause, {30, 0, 0}})->exitCode, exitDone);
    EXPECT_TRUE(fake.display(0).writes.empty()) << "nothing is written while locked";
    EXPECT_TRUE(fake.display(1).writes.empty());

    raiseEvent(mainWindowSource, Event::sessionChanged, static_cast<int>(SessionChange::unlocked));
    // At the unlock each display gets its own ramp, in one write.
    EXPECT_EQ(fake.display(0).writes, std::vector<GammaRamp>{identity});
    EXPECT_EQ(fake.display(1).writes, std::vector<GammaRamp>{secondOriginal});

    // Ended before the unlock: the displays still show Night, which is what they owe.
    SetUp();
    // A pause begun and ended while locked leaves nothing for the unlock to write, because the
    // displays still show Night.
    start("No");
    userClicks(nightButton);
    raiseEvent(mainWindowSource, Event::sessionChanged, static_cast<int>(SessionChange::locked));
    ASSERT_EQ(hand({CommandKind::pause, {30, 0, 0}})->exitCode, exitDone);
    ASSERT_EQ(hand({CommandKind::pause, {0, 0, 0}})->exitCode, exitDone);
    forgetWrites();
    raiseEvent(mainWindowSource, Event::sessionChanged, static_cast<int>(SessionChange::unlocked));
    EXPECT_TRUE(fake.display(0).writes.empty());
    EXPECT_EQ(fake.display(0).ramp, nightOf(identity));
    EXPECT_EQ(fake.display(1).ramp, nightOf(secondOriginal));
}

TEST_F(Pauses, AfterSleepTheTimedPauseEndsByTheWallClock) {
    start("No");
    userClicks(nightButton);
    // A two-minute timed pause, then five minutes of sleep in which no timer fires.
    hand({CommandKind::pause, {2, 0, 0}});
    sleepFor(5 * 60'000);  // no timer fired meanwhile
    EXPECT_EQ(fake.display(0).ramp, identity);
    // The wake checks the wall clock, finds the pause over, gives Night back and removes the pause
    // timer.
    raiseEvent(mainWindowSource, Event::displaysWoke, 0);
    EXPECT_EQ(fake.display(0).ramp, nightOf(identity));
    EXPECT_EQ(fake.timers.count(pauseTimer), 0u);

    // --pause 0 ends one before its time.
    hand({CommandKind::pause, {720, 0, 0}});
    // --pause 0 ends the running 720-minute pause early and answers that it has ended.
    EXPECT_EQ(hand({CommandKind::pause, {0, 0, 0}}), (CommandReply{exitDone, "暂停已结束\n"}));
    EXPECT_EQ(fake.display(1).ramp, nightOf(secondOriginal));
}

TEST_F(Pauses, NothingIsFollowedAndNoTimerRunsWhileNoSettingAsks) {
    start("No");
    userClicks(nightButton);
    // With full screen off and no programs named, nothing is followed: no follow call, no window
    // query, no name read, no pause and no pause timer.
    windowInFront(window(game, secondMonitor));
    EXPECT_FALSE(fake.followingForeground);
    EXPECT_EQ(loggedCount("followForeground"), 0);
    EXPECT_EQ(loggedCount("foregroundWindow"), 0);
    EXPECT_EQ(loggedCount("processFileName"), 0);
    EXPECT_EQ(fake.display(1).ramp, nightOf(secondOriginal));
    EXPECT_EQ(fake.timers.count(pauseTimer), 0u);

    // Nor with only full screen asked: no program's name is read for a window that is not.
    SetUp();
    start("Yes");
    // Full screen is on, but the editor's window fills no monitor, so its program's name is never
    // read.
    windowInFront(window(editor, {100, 100, 900, 700}));
    EXPECT_EQ(loggedCount("processFileName"), 0);
}

TEST_F(Pauses, AKillDuringAPauseLeavesTheOriginalAndTheNextStartPutsBackTheOthers) {
    start("Yes");
    userClicks(nightButton);
    windowInFront(window(game, secondMonitor));
    // The displays keep what they showed at the moment of the kill.
    resetProgramForNextRun();  // killed: nothing of the program runs
    EXPECT_EQ(fake.display(1).ramp, secondOriginal);
    EXPECT_EQ(fake.display(0).ramp, nightOf(identity));

    forgetWrites();
    // The next start writes the first display back to its original. The second already shows its
    // own ramp and gets no write.
    loadMainWindow(mainWindowLayout, raiseEvent);
    EXPECT_EQ(fake.display(0).ramp, identity) << "the record puts it back";
    EXPECT_TRUE(fake.display(1).writes.empty()) << "it shows its own: nothing to undo";
}

TEST_F(Pauses, ACrashOrACloseDuringAPauseWritesOnlyTheDisplaysNotPaused) {
    // The same steps run once ending in a crash and once ending in a close.
    for (const bool crash : {true, false}) {
        SCOPED_TRACE(crash ? "a crash" : "a close");
        SetUp();
        start("Yes");
        userClicks(nightButton);
        const GammaRamp gamesOwn = gammaRamp(1.4);
        windowInFront(window(game, secondMonitor));
        otherProgramWrites(fake.display(1), gamesOwn);  // the game sets its brightness
        forgetWrites();
        if (crash) {
            crashProgram();
        } else {
            destroyMainWindow();
        }
        // Either way only the display that was not paused is written back to its original; the
        // paused one keeps the game's ramp.
        EXPECT_EQ(fake.display(0).writes, std::vector<GammaRamp>{identity});
        EXPECT_TRUE(fake.display(1).writes.empty());
        EXPECT_EQ(fake.display(1).ramp, gamesOwn);
    }
}

TEST_F(Pauses, TheDialogStoresTheSettingsSaysWhatItCannotTakeAndFollowsAtOnce) {
    // A stored list with an empty name and a path. Only mpv.exe survives, which is enough for the
    // program to follow windows.
    writeStoredPause({"No", "mpv.exe;;C:\\Games\\game.exe"});
    loadMainWindow(mainWindowLayout, raiseEvent);
    EXPECT_TRUE(fake.followingForeground) << "mpv.exe is a program to follow";

    userChoosesSystemMenuItem(SystemMenuItem::settings);
    // Reads the text of one dialog control from the fake's dialog.
    const auto text = [](DialogControl control) { return fake.dialog.texts[indexOf(control)]; };
    // The dialog shows the cleaned list, and its fault line says what was dropped from Save.ini.
    EXPECT_EQ(text(DialogControl::pauseProgramsBox), "mpv.exe");
    EXPECT_EQ(text(DialogControl::faultText),
              "Save.ini 中要暂停的程序有误，已略去：“C:\\Games\\game.exe”是路径，只写文件名，如 vlc.exe；有空的名称");

    // The full-screen box starts unticked from the stored "No", and this click ticks it, as the
    // saved "Full screen=Yes" below shows.
    userClicksInDialog(DialogControl::pauseFullScreenBox);
    userTypesInDialog(DialogControl::pauseProgramsBox, "mpv.exe; D:\\vlc.exe");
    userClicksInDialog(DialogControl::okButton);
    // With a path in the list, OK keeps the dialog open, moves the focus to the list and names the
    // fault.
    EXPECT_TRUE(fake.dialog.shown) << "a path is refused";
    EXPECT_EQ(fake.dialog.focus, DialogControl::pauseProgramsBox);
    EXPECT_EQ(text(DialogControl::faultText), "这些程序在前台时暂停：“D:\\vlc.exe”是路径，只写文件名，如 vlc.exe");

    userTypesInDialog(DialogControl::pauseProgramsBox, "mpv.exe;vlc.exe");
    userClicksInDialog(DialogControl::okButton);
    EXPECT_FALSE(fake.dialog.shown);
    const std::string stored = settingsFile();
    // The settings are saved in the cleaned form, with the names joined by "; ".
    EXPECT_NE(stored.find("[Pause]\r\nFull screen=Yes\r\nPrograms=mpv.exe; vlc.exe\r\n"), std::string::npos) << stored;
    EXPECT_TRUE(fake.followingForeground);

    // Once saved, the new list takes effect without a restart: the player's window on the second
    // monitor pauses that display.
    windowInFront(window(player, {2000, 100, 2600, 700}));
    EXPECT_TRUE(programState().displays.displays[1].paused) << "VLC.exe is named now";
}

}  // namespace
