// Each display its own: a brightness correction added for one display only, a
// display the program leaves alone on every path, both kept per display in
// Save.ini and set by the command line; --status names them by number.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

#include "command_line/record.h"
#include "engine/colour_temperature.h"
#include "engine/displays.h"
#include "engine/per_display.h"
#include "engine/recovery.h"
#include "integration/display_settings.h"
#include "integration/schedule_settings.h"
#include "integration/settings.h"
#include "platform/settings_file.h"
#include "platform/system.h"
#include "shell/event_queue.h"
#include "shell/layout.h"
#include "shell/program.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

namespace {

using enum Control;
using enum CommandKind;

// The Save.ini key under which the tests store settings for the fake's first display. secondKey
// differs from it in one segment and names display(1), the display that gets its own ramp in the
// tests below.
const std::string firstKey = "\\\\?\\DISPLAY#Default_Monitor#0000&0000#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
const std::string secondKey = "\\\\?\\DISPLAY#Default_Monitor#0001&0000#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";

// Reads Save.ini in binary so the "\r\n" line ends reach the substring checks exactly as written.
// If the file cannot be read, the result is an empty string, so the find checks fail.
std::string settingsFile() {
    std::ifstream in(fake.runDirectory + "/Save.ini", std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Replaces the whole file with the given text, also in binary so "\r\n" is kept. An empty text
// leaves an empty Save.ini, which the tests use to start a run with no per-display settings.
void writeSettingsFile(const std::string& text) {
    std::ofstream(fake.runDirectory + "/Save.ini", std::ios::binary) << text;
}

// Sends a command through the same encode, arrive and decode path a second instance of the program
// would use. It gives nullopt when commandArrives produces no answer, so callers that dereference
// the result rely on an answer coming back.
std::optional<CommandReply> hand(const Command& command) {
    const std::optional<std::vector<std::uint8_t>> answer = commandArrives(encodeRequest(command));
    if (!answer) return std::nullopt;
    return decodeReply(*answer);
}

// The correction travels in the first of the three value slots, and the display is picked by
// number with an empty name. The other two slots stay 0.
Command correctionOf(std::int32_t number, std::int32_t correction) {
    return {CommandKind::correction, {correction, 0, 0}, false, number, ""};
}

// Leaving alone is sent as 1 for on and 0 for off in the first value slot.
Command leaveAloneOf(std::int32_t number, bool on) {
    return {leaveAlone, {on ? 1 : 0, 0, 0}, false, number, ""};
}

// Yields an empty string when there is no reply, so a find check on it fails instead of
// dereferencing an empty optional.
std::string statusText() {
    const std::optional<CommandReply> reply = hand({status});
    return reply ? reply->text : std::string();
}

// Lists the display keys in the recovery record. The list is empty both when there is no record
// file and when the file does not decode. An empty key is an entry made for the whole screen, as a
// later test shows.
std::vector<std::string> recordedKeys() {
    std::vector<std::string> keys;
    if (fake.files.count(recordFilePath()) == 0) return keys;
    const std::optional<std::vector<RecordedDisplay>> entries = decodeRecord(fake.files[recordFilePath()]);
    if (entries) {
        for (const RecordedDisplay& entry : *entries) keys.push_back(entry.key);
    }
    return keys;
}

bool contains(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The correction is added to each channel and the sum is clamped to -50..50. For example
// {-40,45,0} with -20 gives {-60,25,-20}, which clamps to {-50,25,-20}. With a correction of 0 the
// offsets pass through untouched, even out of range, while a correction of 1 clamps {-200,300,7}
// to {-50,50,8}. The INT32 rows check that the sum does not overflow.
TEST(Correction, IsAddedToEachChannelOffsetAndHeldWithinTheSlidersRange) {
    struct Case {
        ChannelOffsets offsets;
        int correction;
        ChannelOffsets expected;
    };
    const Case cases[] = {
        {{-15, 0, 10}, 0, {-15, 0, 10}},
        {{-200, 300, 7}, 0, {-200, 300, 7}},  // hand-edited beyond the sliders: with no correction, as they are
        {{-15, 0, 10}, -20, {-35, -20, -10}},
        {{-40, 45, 0}, -20, {-50, 25, -20}},
        {{40, -45, 0}, 20, {50, -25, 20}},
        {{-50, 50, 0}, -50, {-50, 0, -50}},
        {{-50, 50, 0}, 50, {0, 50, 50}},
        {{-200, 300, 7}, 1, {-50, 50, 8}},
        {{INT32_MIN, INT32_MAX, 0}, 50, {-50, 50, 50}},
        {{INT32_MIN, INT32_MAX, 0}, -50, {-50, 50, -50}},
    };
    for (const Case& c : cases) {
        // Labels each failure with the offsets and the correction, so a failing row can be told
        // apart inside the loop.
        SCOPED_TRACE(::testing::PrintToString(c.offsets) + " + " + std::to_string(c.correction));
        EXPECT_EQ(correctedOffsets(c.offsets, c.correction), c.expected);
    }
}

// A stored value inside -50..50 reads as itself. Anything outside reads as 0 rather than being
// clamped, so 51 gives 0, not 50.
TEST(Correction, AsStoredOutsideItsRangeReadsAsNone) {
    const std::pair<std::int32_t, int> cases[] = {{0, 0},   {-50, -50}, {50, 50},         {-20, -20},
                                                  {51, 0},  {-51, 0},   {INT32_MIN, 0}, {INT32_MAX, 0}};
    for (const auto& [stored, read] : cases) EXPECT_EQ(correctionFromStored(stored), read) << stored;
}

// Two displays: the fake's default first display, plus a second whose own ramp is gamma 2.2. Each
// test starts from a fresh DisplaySet.
class PerDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        resetFake();
        fake.displays.push_back(secondDisplay(gammaRamp(2.2)));
    }

    DisplaySet set;
};

// The first move traces as {-10,0,10} plus -20, giving {-30,-20,-10} on the second display, while
// the first display takes the offsets unchanged.
TEST_F(PerDisplay, TwoDisplaysWithDifferentCorrectionsGetTheirOwnRampsFromOneMove) {
    set.perDisplay = {{secondKey, -20}};
    captureDisplays(set);

    applyOffsets(set, {-10, 0, 10});
    EXPECT_EQ(fake.display(0).ramp, computeRamp(identityRamp(), {-10, 0, 10})) << "no correction: as ever";
    EXPECT_EQ(fake.display(1).ramp, computeRamp(gammaRamp(2.2), {-30, -20, -10}));
    EXPECT_EQ(fake.display(0).writes.size(), 1u);
    EXPECT_EQ(fake.display(1).writes.size(), 1u);

    // A correction changed: only its display is written, once.
    setDisplayCorrection(set, secondKey, 45);
    EXPECT_EQ(fake.display(0).writes.size(), 1u);
    ASSERT_EQ(fake.display(1).writes.size(), 2u);
    EXPECT_EQ(fake.display(1).ramp, computeRamp(gammaRamp(2.2), {35, 45, 50}));

    // Warmed after the corrected offsets, as every display is after its offsets.
    applyColourTemperature(set, 3400);
    EXPECT_EQ(fake.display(1).ramp, warmedRamp(computeRamp(gammaRamp(2.2), {35, 45, 50}),
                                               factorsForColourTemperature(3400)));
    applyColourTemperature(set, neutralColourTemperature);

    // At the sliders' neutral each keeps its own distance; the close puts each own ramp back.
    applyOffsets(set, {0, 0, 0});
    EXPECT_EQ(fake.display(0).ramp, identityRamp());
    EXPECT_EQ(fake.display(1).ramp, computeRamp(gammaRamp(2.2), {45, 45, 45}));
    EXPECT_TRUE(isAdjusted(set));
    // Restoring gives the second display back the gamma 2.2 ramp captured at start, whatever
    // correction it had.
    restoreDisplays(set);
    EXPECT_EQ(fake.display(1).ramp, gammaRamp(2.2));
}

// The second display is disconnected, its correction is changed to -30 while it is away, and the
// offsets move to -5. On reconnection the ramp traces as -5 plus -30, giving -35.
TEST_F(PerDisplay, ADisplayAwayKeepsItsValuesAndIsGivenThemWhenItIsBack) {
    set.perDisplay = {{secondKey, -20}};
    captureDisplays(set);
    applyOffsets(set, {-10, -10, -10});

    fake.display(1).connected = false;
    refreshDisplays(set);
    setDisplayCorrection(set, secondKey, -30);  // set while it is away: kept by its key
    applyOffsets(set, {-5, -5, -5});
    fake.display(1).connected = true;
    refreshDisplays(set);
    EXPECT_EQ(fake.display(1).ramp, computeRamp(gammaRamp(2.2), {-35, -35, -35}));

    // Left alone while away: back, it is not written at all.
    fake.display(1).connected = false;
    refreshDisplays(set);
    ASSERT_TRUE(setDisplayLeftAlone(set, secondKey, true));
    // Another program's ramp is put on the display while it is away. The writes are then cleared,
    // so the checks below count only what this program writes after the display returns.
    otherProgramWrites(fake.display(1), gammaRamp(0.7));
    fake.display(1).writes.clear();
    fake.display(1).connected = true;
    refreshDisplays(set);
    applyOffsets(set, {-20, -20, -20});
    restoreDisplays(set);
    EXPECT_TRUE(fake.display(1).writes.empty());
    EXPECT_EQ(fake.display(1).ramp, gammaRamp(0.7));
}

// The program with the second display left alone in Save.ini: whatever path
// writes the displays, the first is written and the second never.
class ADisplayLeftAlone : public ::testing::Test {
protected:
    // Every test here starts with the second display marked "Yes" in the left-alone section. No
    // other settings are present.
    void SetUp() override {
        resetFake();
        fake.displays.push_back(secondDisplay(gammaRamp(0.9)));
        writeSettingsFile("[Displays left alone]\r\n" + secondKey + "=Yes\r\n");
    }
};

// Each path checks four things: the first display was written, which proves the path did
// something; the second display was never written; no ramp was kept for a crash on a context
// opened for the second display; and the record has no entry for it.
TEST_F(ADisplayLeftAlone, IsNeverWrittenOnAnyPath) {
    struct Path {
        const char* name;
        std::function<void()> beforeStart;
        std::function<void()> act;
    };
    // Stores a schedule that starts at 22:00 and sets the clock to 21:59, so the three minutes the
    // act advances cross the start of the schedule.
    const auto schedule = [] {
        writeStoredSchedule({"Yes", "22:00", "06:00", "", "", "1", ""});
        setLocalTime({2024, 6, 10, 21, 59, 0});
    };
    const Path paths[] = {
        {"the brightness slider", [] {}, [] { userMovesSlider(brightnessSlider, 40); }},
        {"a preset", [] {}, [] { userClicks(nightButton); }},
        {"a preset's hotkey", [] {}, [] { userPressesHotkey(modifierAlt, 0x79); }},
        {"a command", [] {}, [] { hand({color, {-20, 10, 0}}); }},
        {"a correction", [] {}, [] {
             hand(correctionOf(1, -10));
             hand(correctionOf(2, -30));
         }},
        {"a schedule step", schedule, [] { advanceClock(3 * 60'000); }},
        {"a reset put back", [] {}, [] {
             userClicks(nightButton);
             otherProgramWrites(fake.display(0), identityRamp());
             otherProgramWrites(fake.display(1), identityRamp());
             raiseEvent(mainWindowSource, Event::displaysChanged, 0);
             raiseEvent(mainWindowSource, Event::displaysWoke, 0);
             advanceClock(120'000);
         }},
        {"unplugged and back", [] {}, [] {
             // The display is unplugged and replugged in Night. The change event after it returns
             // must not write it.
             userClicks(nightButton);
             fake.display(1).connected = false;
             raiseEvent(mainWindowSource, Event::displaysChanged, 0);
             fake.display(1).connected = true;
             raiseEvent(mainWindowSource, Event::displaysChanged, 0);
         }},
        {"close", [] {}, [] {
             userClicks(nightButton);
             destroyMainWindow();
         }},
        {"a crash", [] {}, [] {
             // Game is applied before the crash, so whatever the crash handling puts back is
             // checked too.
             userClicks(gameButton);
             crashProgram();
         }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        // SetUp runs again at the top of each path because all paths share one test body. This
        // clears the fake and Save.ini that the previous path left behind.
        SetUp();
        path.beforeStart();
        loadMainWindow(mainWindowLayout, raiseEvent);
        path.act();
        EXPECT_FALSE(fake.display(0).writes.empty()) << "the path wrote the other display";
        EXPECT_TRUE(fake.display(1).writes.empty());
        // rampsKeptForCrash is keyed by a context pointer, and openContexts maps that pointer's
        // value to the name of the display the context was opened for.
        for (const auto& [context, ramp] : fake.rampsKeptForCrash)
            EXPECT_NE(fake.openContexts[reinterpret_cast<std::uintptr_t>(context)], fake.display(1).name);
        EXPECT_FALSE(contains(recordedKeys(), secondKey)) << "no entry in the record";
    }
}

TEST_F(ADisplayLeftAlone, GetsNoOverlayAndStatusTellsBoth) {
    loadMainWindow(mainWindowLayout, raiseEvent);
    // Dimming at 40 covers only the first display with an overlay. The display left alone gets
    // none.
    ASSERT_EQ(hand({dim, {40, 0, 0}})->exitCode, exitDone);
    ASSERT_EQ(fake.overlays.size(), 1u);
    EXPECT_EQ(fake.overlays[0].area, fake.display(0).area);

    // A correction of -20 goes on the first display and Night follows. The status lists the second
    // display with the shared offsets but adjusted=no, left-alone=yes and a correction of 0.
    hand(correctionOf(1, -20));
    userClicks(nightButton);
    EXPECT_EQ(statusText(),
              "display \\\\.\\DISPLAY1 adjusted=yes brightness=-30 red=-15 green=-15 blue=-15 ramp=read"
              " number=1 correction=-20 left-alone=no backlight=none\n"
              "display \\\\.\\DISPLAY2 adjusted=no brightness=-30 red=-15 green=-15 blue=-15 ramp=read"
              " number=2 correction=0 left-alone=yes backlight=none\n"
              "options saved-colour=0,0,0 auto-start=no auto-load=no\n"
              "extra-dimming level=40\n"
              "schedule enabled=no period=day next=none\n"
              "colour-temperature kelvin=6500\n"
              "pause active=no reason=none program=none displays=none until=none\n");
    // The first display traces as Night's -15 plus its correction of -20, giving -35.
    EXPECT_EQ(fake.display(0).ramp, computeRamp(identityRamp(), {-35, -35, -35}));

    // Taken back: it gets the adjustment every display has, and its overlay.
    EXPECT_EQ(hand(leaveAloneOf(2, false)), (CommandReply{exitDone, "显示器 2（\\\\.\\DISPLAY2）已恢复调节\n"}));
    EXPECT_EQ(fake.display(1).ramp, computeRamp(gammaRamp(0.9), {-15, -15, -15}));
    EXPECT_EQ(fake.overlays.size(), 2u);
    EXPECT_NE(settingsFile().find(secondKey + "=No"), std::string::npos);
}

TEST_F(ADisplayLeftAlone, KeepsALeftoverOfAnEarlierRunOnRecordUntilItIsTakenBack) {
    // The first run starts with no left-alone setting, so Night adjusts both displays. The run
    // ends without putting them back and leaves a record, simulating a kill.
    writeSettingsFile("");
    fake.userSession = [] { userClicks(nightButton); };
    programEntry();  // killed in Night, both displays adjusted
    resetProgramForNextRun();
    const GammaRamp leftover = fake.display(1).ramp;
    ASSERT_EQ(leftover, computeRamp(gammaRamp(0.9), {-15, -15, -15}));
    fake.display(1).writes.clear();
    // For the second run only the second display is left alone, while its leftover ramp from the
    // first run is still showing.
    writeSettingsFile("[Displays left alone]\r\n" + secondKey + "=Yes\r\n");

    // The lambda captures by reference because it compares against leftover, which is a local of
    // this test.
    fake.userSession = [&] {
        EXPECT_EQ(fake.display(0).ramp, identityRamp()) << "the other display's leftover is undone";
        EXPECT_TRUE(fake.display(1).writes.empty()) << "left alone: not judged, not written";
        EXPECT_EQ(fake.display(1).ramp, leftover);
        EXPECT_TRUE(contains(recordedKeys(), secondKey)) << "its entry waits for it";

        // Taking the display back first undoes its leftover to its own 0.9 ramp. Night then
        // applies -15 once to that ramp, not on top of the leftover.
        hand(leaveAloneOf(2, false));
        EXPECT_EQ(fake.display(1).ramp, gammaRamp(0.9)) << "taken back, its leftover is undone";
        userClicks(nightButton);
        EXPECT_EQ(fake.display(1).ramp, computeRamp(gammaRamp(0.9), {-15, -15, -15})) << "never compounded";
        destroyMainWindow();
    };
    programEntry();
    // Closing puts the second display's own ramp back. With nothing left to recover, the record
    // file is removed.
    EXPECT_EQ(fake.display(1).ramp, gammaRamp(0.9));
    EXPECT_FALSE(fake.files.count(recordFilePath()));
}

// The setup matches the previous test: a kill in Night leaves a record for both displays, and the
// second display is then left alone.
TEST_F(ADisplayLeftAlone, IsNotWrittenByRestoreAloneEvenWithARecord) {
    writeSettingsFile("");
    fake.userSession = [] { userClicks(nightButton); };
    programEntry();  // killed in Night
    resetProgramForNextRun();
    const GammaRamp leftover = fake.display(1).ramp;
    writeSettingsFile("[Displays left alone]\r\n" + secondKey + "=Yes\r\n");

    fake.arguments = {"--restore"};
    fake.startedFromConsole = true;
    // --restore alone puts back only the first display. It keeps the record with just the second
    // display's entry, so that entry can be used once the display is taken back.
    programEntry();
    EXPECT_EQ(fake.exitCode, 0);
    EXPECT_EQ(fake.consoleOutput,
              "\\\\.\\DISPLAY1：已恢复原来的伽马曲线\n"
              "\\\\.\\DISPLAY2：设为不调节，没有改动；记录留待恢复调节时使用\n"
              "恢复记录保留，以便下次再试\n");
    EXPECT_EQ(fake.display(0).ramp, identityRamp());
    EXPECT_EQ(fake.display(1).ramp, leftover);
    EXPECT_EQ(recordedKeys(), std::vector<std::string>{secondKey});

    // The record is erased so the second run has none, and --linear then writes the linear ramp to
    // the first display only.
    fake.files.erase(recordFilePath());
    fake.display(1).writes.clear();
    resetProgramForNextRun();
    fake.arguments = {"--restore", "--linear"};
    fake.startedFromConsole = true;
    programEntry();
    EXPECT_EQ(fake.exitCode, 0);
    EXPECT_EQ(fake.consoleOutput, "\\\\.\\DISPLAY1：已写入默认（线性）伽马曲线\n\\\\.\\DISPLAY2：设为不调节，没有写入\n");
    EXPECT_TRUE(fake.display(1).writes.empty());
}

// At start, a display with a stored correction shows it at once, recorded
// first as every changed display is, in the writes whatever else the start
// shows makes anyway; a display without one is not written for it.
TEST(AStoredCorrection, IsShownFromTheStart) {
    // Each start names the extra settings, the set-up run before the window loads, and the ramp
    // expected on each display once started.
    struct Start {
        const char* name;
        std::string settings;  // Save.ini besides the correction
        std::function<void()> before;
        GammaRamp first, second;  // what each display shows once started
    };
    // Stores a 22:00 to 06:00 schedule at 3400 kelvin and sets the clock to 23:00, so the program
    // starts inside the night.
    const auto nightByTheSchedule = [] {
        writeStoredSchedule({"Yes", "22:00", "06:00", "", "", "20", "", "3400"});
        setLocalTime({2024, 6, 10, 23, 0, 0});
    };
    const auto warmNight = [](const GammaRamp& ramp, int offset) {
        return warmedRamp(computeRamp(ramp, {offset, offset, offset}), factorsForColourTemperature(3400));
    };
    // The second display always expects the first display's offset plus its stored -10: at Normal
    // 0 gives -10, the saved -4 gives -14, and the night's -15 gives -25.
    const Start starts[] = {
        {"at Normal", "", [] {}, identityRamp(), computeRamp(gammaRamp(2.2), {-10, -10, -10})},
        {"with the saved colour loaded", "[Color values]\r\nR=-4\r\nG=-4\r\nB=-4\r\n[Automatic]\r\nAutomatically loaded=Yes\r\n",
         [] {}, computeRamp(identityRamp(), {-4, -4, -4}), computeRamp(gammaRamp(2.2), {-14, -14, -14})},
        {"in the schedule's night", "", nightByTheSchedule, warmNight(identityRamp(), -15), warmNight(gammaRamp(2.2), -25)},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        resetFake();
        fake.displays.push_back(secondDisplay(gammaRamp(2.2)));
        // The correction section is appended after the case's own settings, so both are read in
        // the same start.
        writeSettingsFile(start.settings + "[Display correction]\r\n" + secondKey + "=-10\r\n");
        start.before();
        loadMainWindow(mainWindowLayout, raiseEvent);

        EXPECT_EQ(fake.display(0).ramp, start.first);
        ASSERT_FALSE(fake.display(1).writes.empty());
        EXPECT_EQ(fake.display(1).writes.back(), start.second);
        // The second display gets as many writes as the first, but at least one. At Normal the
        // first display stays at identity and may get no write, while the correction must still be
        // shown.
        EXPECT_EQ(fake.display(1).writes.size(), std::max<std::size_t>(fake.display(0).writes.size(), 1))
            << "no write more than the display without a correction gets";
        // loggedCalls keeps only the named calls in order. Its first entry being replaceFile shows
        // the record was written before any ramp.
        const std::vector<std::string> calls = loggedCalls({"replaceFile", "setDeviceGammaRamp"});
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), "replaceFile") << "recorded before the first write";
        EXPECT_TRUE(contains(recordedKeys(), secondKey));
        EXPECT_NE(statusText().find("display \\\\.\\DISPLAY2 adjusted=yes"), std::string::npos) << statusText();

        destroyMainWindow();
        // Closing the window puts both displays back to their own ramps, the correction included.
        EXPECT_EQ(fake.display(0).ramp, identityRamp());
        EXPECT_EQ(fake.display(1).ramp, gammaRamp(2.2));
    }
}

// --restore alone with a record entry a run made on the whole screen (no key):
// the primary display's, as at start, written through its own context, and
// left as it is when the primary display is left alone.
TEST(RestoreAloneWithARecordOfTheWholeScreen, IsThePrimaryDisplaysAndLeavesItWhenLeftAlone) {
    // Runs once with the primary display adjusted and once with it left alone, from a fresh fake
    // each time.
    for (const bool leftAlone : {false, true}) {
        SCOPED_TRACE(leftAlone ? "left alone" : "adjusted");
        resetFake();
        const GammaRamp leftover = computeRamp(identityRamp(), {-15, -15, -15});
        fake.display(0).ramp = leftover;
        fake.wholeScreen.ramp = leftover;  // the whole screen's context reaches the primary display
        // A record entry with an empty key is the whole screen's. Its saved ramp is identity.
        fake.files[recordFilePath()] = encodeRecord({{"", identityRamp()}});
        if (leftAlone) writeSettingsFile("[Displays left alone]\r\n" + firstKey + "=Yes\r\n");
        fake.arguments = {"--restore"};
        fake.startedFromConsole = true;
        programEntry();

        EXPECT_EQ(fake.exitCode, 0);
        // The whole screen's context is never written. The entry is applied through the primary
        // display's own context, or not at all when that display is left alone.
        EXPECT_TRUE(fake.wholeScreen.writes.empty());
        if (leftAlone) {
            EXPECT_EQ(fake.consoleOutput, "\\\\.\\DISPLAY1：设为不调节，没有改动；记录留待恢复调节时使用\n"
                                          "恢复记录保留，以便下次再试\n");
            EXPECT_TRUE(fake.display(0).writes.empty());
            // When the display is left alone the record is kept exactly as it was, empty key
            // included.
            EXPECT_EQ(decodeRecord(fake.files[recordFilePath()]),
                      (std::vector<RecordedDisplay>{{"", identityRamp()}}));
        } else {
            EXPECT_EQ(fake.consoleOutput, "\\\\.\\DISPLAY1：已恢复原来的伽马曲线\n恢复记录已删除\n");
            EXPECT_EQ(fake.display(0).ramp, identityRamp());
            EXPECT_FALSE(fake.files.count(recordFilePath()));
        }
    }
}

class SettingALeftAlone : public ::testing::Test {
protected:
    // Two displays with the main window loaded, so commands and clicks reach a running program.
    void SetUp() override {
        resetFake();
        fake.displays.push_back(secondDisplay(gammaRamp(0.9)));
        loadMainWindow(mainWindowLayout, raiseEvent);
    }
};

TEST_F(SettingALeftAlone, PutsItsOwnRampBackFirstCheckedAndDropsItsEntryFromTheRecord) {
    // Dimming and Night put an overlay and an adjusted ramp on both displays, and a record entry
    // for each.
    hand({dim, {40, 0, 0}});
    userClicks(nightButton);
    ASSERT_TRUE(contains(recordedKeys(), secondKey));
    // The log is cleared so that loggedCalls below sees only the calls made by setting the display
    // left alone.
    fake.log.clear();

    EXPECT_EQ(hand(leaveAloneOf(2, true)), (CommandReply{exitDone, "显示器 2（\\\\.\\DISPLAY2）已设为不调节\n"}));
    EXPECT_EQ(fake.display(1).ramp, gammaRamp(0.9));
    // The display's own ramp is written once and then read back, which checks that the write took
    // before the record entry is dropped.
    EXPECT_EQ(loggedCalls({"setDeviceGammaRamp", "getDeviceGammaRamp"}),
              (std::vector<std::string>{"setDeviceGammaRamp", "getDeviceGammaRamp"}))
        << "one write, read back";
    EXPECT_FALSE(contains(recordedKeys(), secondKey));
    EXPECT_TRUE(contains(recordedKeys(), firstKey));
    // Only the first display still has a ramp kept for a crash, and only its overlay remains.
    EXPECT_EQ(fake.rampsKeptForCrash.size(), 1u);
    ASSERT_EQ(fake.overlays.size(), 1u);
    EXPECT_EQ(fake.overlays[0].area, fake.display(0).area);
    EXPECT_NE(settingsFile().find("[Displays left alone]\r\n" + secondKey + "=Yes\r\n"), std::string::npos);

    fake.display(1).writes.clear();
    // Neither Game nor closing the window writes the display left alone. The close still puts the
    // first display back.
    userClicks(gameButton);
    EXPECT_TRUE(fake.display(1).writes.empty());
    destroyMainWindow();
    EXPECT_TRUE(fake.display(1).writes.empty());
    EXPECT_EQ(fake.display(0).ramp, identityRamp());
}

TEST_F(SettingALeftAlone, ThatIsRefusedItsOwnRampSaysSoAndKeepsItsEntry) {
    // With Night on, the second display has a record entry. It is then made to refuse every write.
    userClicks(nightButton);
    fake.display(1).refusesAll = true;
    fake.display(1).refusesSilently = true;

    // The left-alone setting still takes effect, as the status below shows, but the reply is
    // exitFailed because its own ramp could not be put back.
    EXPECT_EQ(hand(leaveAloneOf(2, true)),
              (CommandReply{exitFailed, "显示器 2（\\\\.\\DISPLAY2）已设为不调节，但它没有恢复原来的伽马曲线\n"}));
    EXPECT_TRUE(contains(recordedKeys(), secondKey)) << "a later start or --restore can still put it back";
    EXPECT_NE(statusText().find("number=2 correction=0 left-alone=yes backlight=none\n"), std::string::npos);
}

// A display can be named by number or by device name. The lowercase name is accepted and answered
// with the display's own spelling. An unknown number or name gets exitBadUsage and a list of the
// connected displays.
TEST_F(SettingALeftAlone, NamesTheDisplayByNumberOrDeviceNameAndRefusesOthersAsBadInput) {
    struct Case {
        Command command;
        CommandReply reply;
    };
    const std::string listed = "；连接着的显示器：1 \\\\.\\DISPLAY1、2 \\\\.\\DISPLAY2\n";
    const Case cases[] = {
        {correctionOf(2, -20), {exitDone, "显示器 2（\\\\.\\DISPLAY2）的亮度修正已设为 -20\n"}},
        {{correction, {10, 0, 0}, false, 0, "\\\\.\\display1"}, {exitDone, "显示器 1（\\\\.\\DISPLAY1）的亮度修正已设为 10\n"}},
        {correctionOf(3, -20), {exitBadUsage, "没有编号为 3 的显示器" + listed}},
        {{leaveAlone, {1, 0, 0}, false, 0, "\\\\.\\DISPLAY3"}, {exitBadUsage, "没有名为 \\\\.\\DISPLAY3 的显示器" + listed}},
    };
    for (const Case& c : cases) EXPECT_EQ(hand(c.command), c.reply);
    // Only the two accepted commands change ramps. No preset is on, so each ramp carries its
    // correction alone.
    EXPECT_EQ(fake.display(1).ramp, computeRamp(gammaRamp(0.9), {-20, -20, -20}));
    EXPECT_EQ(fake.display(0).ramp, computeRamp(identityRamp(), {10, 10, 10}));
    // The correction section lists the keys in the order they were first set: the second display,
    // then the first.
    EXPECT_NE(settingsFile().find("[Display correction]\r\n" + secondKey + "=-20\r\n" + firstKey + "=10\r\n"),
              std::string::npos)
        << settingsFile();
}

TEST(DisplaySettingsFile, ComeBackAsWrittenUnderKeysWithEveryCharacterOfAnInterfaceName) {
    resetFake();
    // This key belongs to no connected display and uses '#', '&', '{', '}', '?' and backslashes.
    // It checks that storage works for an absent display and that every character round-trips.
    const std::string awayKey = "\\\\?\\DISPLAY#GSM5B08#5&2a6e2b8&0&UID4352#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
    writeSettingsFile("[Extra dimming]\r\nLevel=30\r\n");
    ASSERT_TRUE(writeStoredDisplay({awayKey, -50, true}));
    ASSERT_TRUE(writeStoredDisplay({secondKey, 50, false}));
    // Writing the same key again replaces its values and keeps its place, so the list below still
    // has two entries in first-written order.
    ASSERT_TRUE(writeStoredDisplay({awayKey, 7, true}));  // replaced, not added

    const std::vector<StoredDisplay> read = readStoredDisplays();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].key, awayKey);
    EXPECT_EQ(read[0].correction, 7);
    EXPECT_TRUE(read[0].leftAlone);
    EXPECT_EQ(read[1].key, secondKey);
    EXPECT_EQ(read[1].correction, 50);
    EXPECT_FALSE(read[1].leftAlone);
    // The extra-dimming section written before the display settings is still read, so writing them
    // does not disturb the other sections.
    EXPECT_EQ(readExtraDimmingLevel(), 30) << "the other sections stay";
}

TEST(DisplaySettingsFile, DamagedValuesReadAsNoCorrectionAndNotLeftAlone) {
    resetFake();
    fake.displays.push_back(secondDisplay(gammaRamp(0.9)));
    // -51 is out of range and "ten" is not a number, so both read as no correction. "yes please"
    // and "1" are not read as left alone either.
    writeSettingsFile("[Display correction]\r\n" + firstKey + "=-51\r\n" + secondKey + "=ten\r\n"
                      "[Displays left alone]\r\n" + firstKey + "=yes please\r\n" + secondKey + "=1\r\n");
    loadMainWindow(mainWindowLayout, raiseEvent);
    userClicks(nightButton);
    // Both displays therefore take plain Night at -15.
    EXPECT_EQ(fake.display(0).ramp, computeRamp(identityRamp(), {-15, -15, -15}));
    EXPECT_EQ(fake.display(1).ramp, computeRamp(gammaRamp(0.9), {-15, -15, -15}));
    EXPECT_NE(statusText().find("number=1 correction=0 left-alone=no backlight=none\n"), std::string::npos);
    EXPECT_NE(statusText().find("number=2 correction=0 left-alone=no backlight=none\n"), std::string::npos);
}

}  // namespace

namespace {

using enum DialogControl;

// The 显示器 group of the settings dialog, over two displays in Night.
class DisplayGroup : public ::testing::Test {
protected:
    // Two displays with Night on, so the dialog's changes show against Night's -15.
    void SetUp() override {
        resetFake();
        fake.displays.push_back(secondDisplay(gammaRamp(0.9)));
        loadMainWindow(mainWindowLayout, raiseEvent);
        userClicks(Control::nightButton);
    }
    // Opens the settings dialog from the system menu. It starts on the first display.
    static void open() { userChoosesSystemMenuItem(SystemMenuItem::settings); }
    static void openOnTheSecond() {
        open();
        // Entry 1 of the choice is the second display, counting from 0.
        userChoosesInDialog(displayChoice, 1);
    }
    static std::string text(DialogControl control) { return fake.dialog.texts[indexOf(control)]; }
    // Night's -15 plus the correction, clamped to -50..50. For example 25 gives 10, and -40 gives
    // -55, which clamps to -50.
    static GammaRamp secondInNight(int correction) {
        const int offset = std::clamp(-15 + correction, -50, 50);
        return computeRamp(gammaRamp(0.9), {offset, offset, offset});
    }
};

TEST_F(DisplayGroup, NamesEachDisplayAndShowsTheChosenOnesOwnSettings) {
    // The monitor name is changed and the display-change event raised, so the program reads the
    // names again before the dialog lists them.
    fake.display(1).monitorName = "DELL U2412M";
    raiseEvent(mainWindowSource, Event::displaysChanged, 0);
    hand(correctionOf(2, -20));
    open();
    EXPECT_EQ(fake.dialog.entries[indexOf(displayChoice)],
              (std::vector<std::string>{"1：Generic PnP Monitor（1920×1080）", "2：DELL U2412M（1280×1024）"}));
    // The dialog opens on the first display, which has no correction. The second display's -20
    // shows only once it is chosen.
    EXPECT_EQ(text(correctionSlider), "0");
    EXPECT_EQ(text(correctionValue), "0");

    userChoosesInDialog(displayChoice, 1);
    EXPECT_EQ(text(correctionSlider), "-20");
    EXPECT_EQ(text(correctionValue), "-20");
    EXPECT_FALSE(fake.dialog.checked[indexOf(leftAloneBox)]);
    userClicksInDialog(okButton);
}

TEST_F(DisplayGroup, ACorrectionShowsLiveIsStoredByOkAndPutBackByCancel) {
    // Reads the second display's stored correction directly from Save.ini. The empty string means
    // nothing is stored.
    const auto stored = [] { return iniRead(settingsPath(), "Display correction", secondKey); };
    openOnTheSecond();
    fake.display(0).writes.clear();
    userMovesDialogSlider(correctionSlider, -20);
    userMovesDialogSlider(correctionSlider, 25);
    EXPECT_EQ(fake.display(1).ramp, secondInNight(25)) << "shown while the dialog is open";
    EXPECT_EQ(text(correctionValue), "+25");
    EXPECT_TRUE(fake.display(0).writes.empty()) << "the other display is not touched";
    EXPECT_EQ(stored(), "") << "not stored while it moves";
    // Cancel puts the correction the dialog opened with back on the display and stores nothing.
    userClicksInDialog(cancelButton);
    EXPECT_EQ(fake.display(1).ramp, secondInNight(0));
    EXPECT_EQ(stored(), "");

    openOnTheSecond();
    userMovesDialogSlider(correctionSlider, -20);
    // OK stores -20 in Save.ini and keeps it on the display.
    userClicksInDialog(okButton);
    EXPECT_EQ(stored(), "-20");
    EXPECT_EQ(fake.display(1).ramp, secondInNight(-20));

    // A command meanwhile is the user's newer word: Cancel leaves it.
    openOnTheSecond();
    userMovesDialogSlider(correctionSlider, 10);
    // The command sets and stores -5 while the dialog still shows 10. Cancel then keeps -5 rather
    // than going back to -20.
    hand(correctionOf(2, -5));
    userClicksInDialog(cancelButton);
    EXPECT_EQ(fake.display(1).ramp, secondInNight(-5));
    EXPECT_EQ(stored(), "-5");
}

TEST_F(DisplayGroup, TheLeftAloneBoxActsAtOnceAndCancelTakesItBack) {
    const auto stored = [] { return iniRead(settingsPath(), "Displays left alone", secondKey); };
    openOnTheSecond();
    // The slider is moved first, to check that Cancel later restores the correction from before
    // the dialog opened, not -20.
    userMovesDialogSlider(correctionSlider, -20);
    userClicksInDialog(leftAloneBox);
    // Ticking the box puts the display's own ramp back at once and disables the correction slider.
    EXPECT_EQ(fake.display(1).ramp, gammaRamp(0.9)) << "its own ramp back at once";
    EXPECT_FALSE(fake.dialog.enabled[indexOf(correctionSlider)]) << "a display left alone takes no correction";
    userClicksInDialog(cancelButton);
    EXPECT_EQ(fake.display(1).ramp, secondInNight(0)) << "taken back, with the correction it had";
    EXPECT_EQ(stored(), "");

    openOnTheSecond();
    userClicksInDialog(leftAloneBox);
    // OK stores "Yes", after which Game does not write the display.
    userClicksInDialog(okButton);
    EXPECT_EQ(stored(), "Yes");
    fake.display(1).writes.clear();
    userClicks(Control::gameButton);
    EXPECT_TRUE(fake.display(1).writes.empty());

    open();
    // On reopening, the box shows the stored state. Unticking it and pressing OK stores "No" and
    // gives the display the current Game offsets with its correction of 0.
    userChoosesInDialog(displayChoice, 1);
    EXPECT_TRUE(fake.dialog.checked[indexOf(leftAloneBox)]);
    userClicksInDialog(leftAloneBox);
    userClicksInDialog(okButton);
    EXPECT_EQ(stored(), "No");
    EXPECT_EQ(fake.display(1).ramp, computeRamp(gammaRamp(0.9), programState().displays.offsets))
        << "taken back: Game, as the other display";
}

// The keys registered with Alt for the brightness steps.
constexpr int pageUpKey = 0x21, pageDownKey = 0x22;

class BrightnessSteps : public ::testing::Test {
protected:
    // Two displays, with the window not yet loaded, so a test can write Save.ini before the start.
    void SetUp() override {
        resetFake();
        fake.displays.push_back(secondDisplay(gammaRamp(0.9)));
    }
    static void start() { loadMainWindow(mainWindowLayout, raiseEvent); }
    // Ticks the box and confirms with OK. Each call turns the steps to the other state and stores
    // that state.
    static void switchSteps() {
        userChoosesSystemMenuItem(SystemMenuItem::settings);
        userClicksInDialog(brightnessStepsBox);
        userClicksInDialog(okButton);
    }
    static bool registered(int key) {
        // A registration counts only when its id is nonzero and it is exactly Alt with the given
        // key.
        return std::any_of(fake.hotkeys.begin(), fake.hotkeys.end(), [&](const HotkeyRegistration& hotkey) {
            return hotkey.id != 0 && hotkey.modifiers == modifierAlt && hotkey.key == key;
        });
    }
    // What the user sees of the brightness: the slider, the captions, both displays.
    static auto seen() {
        // The tuple lets one comparison check the slider, the captions and both ramps together.
        return std::make_tuple(fake.sliderPositions, fake.texts, fake.display(0).ramp, fake.display(1).ramp);
    }
};

TEST_F(BrightnessSteps, AreOffByDefaultAndRegisteredOnlyWhileOn) {
    // Before the steps are on, Alt+Page Up is not registered, and pressing it writes nothing.
    start();
    EXPECT_FALSE(registered(pageDownKey));
    EXPECT_FALSE(registered(pageUpKey));
    userPressesHotkey(modifierAlt, pageUpKey);
    EXPECT_TRUE(fake.display(0).writes.empty());

    switchSteps();
    EXPECT_TRUE(registered(pageDownKey));
    EXPECT_TRUE(registered(pageUpKey));
    EXPECT_EQ(iniRead(settingsPath(), "Hotkeys", "Brightness steps"), "Yes");

    switchSteps();
    EXPECT_FALSE(registered(pageDownKey));
    EXPECT_FALSE(registered(pageUpKey));
    // Turning the steps off unregisters only their two keys. The three preset hotkeys stay.
    EXPECT_EQ(fake.hotkeys.size(), 3u) << "the presets' stay";
    EXPECT_EQ(iniRead(settingsPath(), "Hotkeys", "Brightness steps"), "No");
}

// Page Up is up: brighter, the way round global brightness keys go (a focused
// slider's own Page Up moves it toward the dark end).
TEST_F(BrightnessSteps, PageUpBrightensAndPageDownDarkensOnePageStepAsTheSlidersOwnHandler) {
    writeSettingsFile("[Hotkeys]\r\nBrightness steps=Yes\r\n");
    start();
    // The -20 correction makes the second display's ramp differ from the first, so the comparison
    // below also covers the correction.
    hand(correctionOf(2, -20));  // each display keeps its distance
    ASSERT_TRUE(registered(pageUpKey)) << "on at start when stored";
    const int page = layoutOf(Control::brightnessSlider).slider.pageStep;

    // The slider starts at 100. Two Page Down presses leave it at 100 minus two page steps, and
    // Page Up brings it back one step.
    userPressesHotkey(modifierAlt, pageDownKey);
    userPressesHotkey(modifierAlt, pageDownKey);
    const auto byHotkey = seen();
    EXPECT_EQ(fake.sliderPositions[indexOf(Control::brightnessSlider)], 100 - 2 * page);
    userPressesHotkey(modifierAlt, pageUpKey);
    EXPECT_EQ(fake.sliderPositions[indexOf(Control::brightnessSlider)], 100 - page);

    // Moving the slider to the same position must give the same slider, captions and ramps as the
    // two Page Down presses.
    userMovesSlider(Control::brightnessSlider, 100 - 2 * page);
    EXPECT_EQ(seen(), byHotkey) << "as the slider's own handler";

    // At either end, nothing.
    const struct {
        int end, key;
    } ends[] = {{0, pageDownKey}, {200, pageUpKey}};
    for (const auto& [end, key] : ends) {
        userMovesSlider(Control::brightnessSlider, end);
        fake.display(0).writes.clear();
        userPressesHotkey(modifierAlt, key);
        EXPECT_EQ(fake.sliderPositions[indexOf(Control::brightnessSlider)], end);
        EXPECT_TRUE(fake.display(0).writes.empty()) << "at " << end;
    }
}

TEST_F(BrightnessSteps, ACombinationHeldByAnotherProgramIsSkippedWithoutAMessage) {
    // Alt+Page Down is held by another program, so its registration fails. The test checks that no
    // message box appears and that Page Up is still registered.
    fake.keysHeldElsewhere = {pageDownKey};
    start();
    switchSteps();
    EXPECT_FALSE(registered(pageDownKey));
    EXPECT_TRUE(registered(pageUpKey));
    EXPECT_TRUE(fake.messageBoxes.empty());
    userPressesHotkey(modifierAlt, pageUpKey);
    // Page Up still works alone, moving the slider from 100 up one page step.
    EXPECT_EQ(fake.sliderPositions[indexOf(Control::brightnessSlider)],
              100 + layoutOf(Control::brightnessSlider).slider.pageStep);
}

}  // namespace
