// The command line against the fake: a command handed to the running program
// does what the window's own control does; a start with a command hands it
// over and touches nothing itself; --restore works with no program running.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "command_line/commands.h"
#include "command_line/record.h"
#include "engine/recovery.h"
#include "engine/transform.h"
#include "integration/schedule_settings.h"
#include "integration/settings.h"
#include "schedule/scheduler.h"
#include "platform/settings_file.h"
#include "shell/event_queue.h"
#include "shell/program.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

namespace {

using enum Control;
using enum CommandKind;

// Reads the whole Save.ini from the fake's run directory, byte for byte, so the CRLF line ends
// stay as written. It gives an empty string when the file is not there, which is how a start that
// must not create the file is seen.
std::string settingsFile() {
    std::ifstream in(fake.runDirectory + "/Save.ini", std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Replaces Save.ini with exactly this text before the program starts, so the program reads it as
// the settings kept from an earlier run.
void writeSettingsFile(const std::string& text) {
    std::ofstream(fake.runDirectory + "/Save.ini", std::ios::binary) << text;
}

// What a user and a script can see of the program, and what it keeps.
struct Seen {
    // Each array has one entry per control and is indexed with indexOf(control), as the checks
    // further down do. The comparison is defaulted, so two snapshots are equal only when every
    // slider, caption, colour, tick, flag, ramp, offset, settings byte and the record's presence
    // all match.
    std::array<int, controlCount> sliders;
    std::array<std::string, controlCount> texts;
    std::array<Colorref, controlCount> textColours;
    std::array<bool, controlCount> ticks;
    bool windowExists, visible, trayIcon;
    GammaRamp shown;
    std::int32_t brightnessOffset;
    ChannelOffsets channels, savedColour;
    std::string settings;
    bool recordKept;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// Takes the snapshot from the fake's window and display and from the program's adjustment state.
// The settings file is read again from disk each time. recordKept is true only when the fake holds
// a file at recordFilePath().
Seen seen() {
    const AdjustmentState& state = programState().adjustment;
    return {fake.sliderPositions, fake.texts, fake.textColors, fake.checked, fake.mainWindowExists, fake.visible,
            fake.trayIconPresent, fake.display().ramp, state.brightnessOffset, state.channels, state.savedColour,
            settingsFile(), fake.files.count(recordFilePath()) == 1};
}

// Google Test calls this to print a Seen when an equality fails. It shows only the values most
// often in question: offsets, visibility, tray, window and the two group captions. The full value
// is still compared.
void PrintTo(const Seen& s, std::ostream* out) {
    *out << "brightness " << s.brightnessOffset << ", channels (" << s.channels.red << "," << s.channels.green << ","
         << s.channels.blue << "), visible " << s.visible << ", tray " << s.trayIcon << ", window "
         << s.windowExists << ", captions " << s.texts[indexOf(brightnessGroup)] << " / "
         << s.texts[indexOf(colourGroup)];
}

// Applies one offset to all three channels on top of a given original ramp. It is used for
// displays whose original is not linear, such as gammaRamp(0.9), where the result depends on that
// original.
GammaRamp rampForOffsetsOf(const GammaRamp& original, int offset) {
    return computeRamp(original, {offset, offset, offset});
}

// Where an entry stands in the fake's log; its end when it is not there.
std::ptrdiff_t at(const std::string& entry) {
    // Gives the index of the first matching log entry. When there is no match it gives
    // fake.log.size(), so a check such as at(a) < at(b) also passes when b never happened.
    return std::find(fake.log.begin(), fake.log.end(), entry) - fake.log.begin();
}

// Where the last entry with this name stands; -1 when there is none.
std::ptrdiff_t lastAt(const std::string& entry) {
    const auto found = std::find(fake.log.rbegin(), fake.log.rend(), entry);
    // Converts the reverse iterator back to a forward index. With a log of three entries whose
    // last match is the final one, found is rbegin, rend - rbegin is 3, and 3 - 1 gives index 2.
    // When nothing matches, found equals rend and the result is -1.
    return found == fake.log.rend() ? -1 : fake.log.rend() - found - 1;
}

// Delivers a command the way the running program receives one from another start: encoded as a
// request record, passed to commandArrives, and its answer decoded. It gives nullopt when the
// program did not take the record at all.
std::optional<CommandReply> hand(const Command& command) {
    const std::optional<std::vector<std::uint8_t>> answer = commandArrives(encodeRequest(command));
    if (!answer) return std::nullopt;
    return decodeReply(*answer);
}

// The saved colour the window's load button brings back. The expected replies elsewhere echo these
// three numbers as R:-10,G:-20,B:-5 and as saved-colour=-10,-20,-5.
const std::string storedColour = "[Color values]\r\nR=-10\r\nG=-20\r\nB=-5\r\n";

// One case of the parameterised test: a command, and the user action in the window that must lead
// to the same state.
struct SameAsTheWindow {
    const char* name;
    std::function<void()> before;  // what the user did first, in both runs
    Command command;
    std::function<void()> byHand;  // the window's own way to the same
    // The exact text the command's reply must carry. The exit code is always expected to be
    // exitDone.
    std::string answer;
};

// Names the case in Google Test's output instead of dumping the std::function members.
void PrintTo(const SameAsTheWindow& row, std::ostream* out) {
    *out << row.name;
}

class HandedOver : public ::testing::TestWithParam<SameAsTheWindow> {
protected:
    // A run of the program: the user's first steps, then the action; what is
    // seen right after it, and at the end of the run.
    static std::pair<Seen, Seen> run(const SameAsTheWindow& row, const std::function<void()>& action) {
        // Every run starts from a fresh fake with a second display whose original ramp is not
        // linear. The stored colour is written in place, so both runs of a case begin alike.
        resetFake();
        fake.displays.push_back(secondDisplay(gammaRamp(0.9)));
        writeSettingsFile(storedColour);
        Seen after{};
        // The program calls this session from inside programEntry. The snapshot is taken right
        // after the action, before the window is destroyed. Destroying the window is what lets the
        // message loop and programEntry return when the action has not ended the program itself.
        fake.userSession = [&] {
            row.before();
            action();
            after = seen();
            destroyMainWindow();  // when the action has not closed it
        };
        programEntry();
        EXPECT_EQ(fake.exitCode, 0);
        // The second snapshot is taken after the program has ended. It catches what only shows at
        // exit, such as the settings file and whether the record file was kept.
        return {after, seen()};
    }
};

TEST_P(HandedOver, DoesWhatTheWindowsOwnControlDoes) {
    const SameAsTheWindow& row = GetParam();
    std::optional<CommandReply> reply;
    // The first run hands the command over. The second run does the same thing by hand. Each run
    // resets the fake, so results from the first run must be copied out before the second one
    // starts.
    const auto [byCommand, endByCommand] = run(row, [&] { reply = hand(row.command); });
    // Copied now, because the second run's resetFake would clear the second display's write
    // history.
    const std::vector<GammaRamp> secondDisplayWrites = fake.display(1).writes;
    const auto [byHand, endByHand] = run(row, row.byHand);

    EXPECT_EQ(byCommand, byHand);
    EXPECT_EQ(endByCommand, endByHand);
    // Checks that the second display saw the same sequence of writes both ways, and not just the
    // same final ramp.
    EXPECT_EQ(secondDisplayWrites, fake.display(1).writes) << "every display alike";
    ASSERT_TRUE(reply.has_value()) << "answered";
    EXPECT_EQ(*reply, (CommandReply{exitDone, row.answer}));
}

// Used by cases where the user did nothing before the action.
const auto nothingFirst = [] {};

// The brightness slider runs from 0 to 200 and stands for offset + 100: slider 0 is -100, 60 is
// -40, 200 is 100. Each case's first step makes sure the action changes something. The restore
// command carries the flag that --linear sets, and it is expected to end the program just as the
// tray menu's exit does.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, HandedOver,
    ::testing::Values(
        SameAsTheWindow{"normal", [] { userClicks(nightButton); }, {normal}, [] { userClicks(normalButton); },
                        "已切换到正常模式\n"},
        SameAsTheWindow{"night", [] { userMovesSlider(brightnessSlider, 0); }, {night},
                        [] { userClicks(nightButton); }, "已切换到夜间模式\n"},
        SameAsTheWindow{"game", nothingFirst, {game}, [] { userClicks(gameButton); }, "已切换到游戏模式\n"},
        SameAsTheWindow{"darkest", nothingFirst, {brightness, {-100, 0, 0}},
                        [] { userMovesSlider(brightnessSlider, 0); }, "亮度已设为 -100\n"},
        SameAsTheWindow{"brightest", [] { userClicks(nightButton); }, {brightness, {100, 0, 0}},
                        [] { userMovesSlider(brightnessSlider, 200); }, "亮度已设为 100\n"},
        SameAsTheWindow{"a brightness between", [] { userMovesSlider(brightnessSlider, 0); },
                        {brightness, {-40, 0, 0}}, [] { userMovesSlider(brightnessSlider, 60); },
                        "亮度已设为 -40\n"},
        SameAsTheWindow{"load the saved colour", [] { userClicks(nightButton); }, {loadColor},
                        [] { userClicks(loadColourButton); }, "已载入保存的色彩 R:-10,G:-20,B:-5\n"},
        SameAsTheWindow{"show from the tray", [] { userClicks(nightButton), userMinimisesWindow(); }, {show},
                        [] { userChoosesMenuItem(MenuItem::show); }, "已显示窗口\n"},
        SameAsTheWindow{"hide into the tray", nothingFirst, {hide},
                        [] { userMinimisesWindow(); }, "已隐藏到托盘\n"},
        SameAsTheWindow{"exit", [] { userClicks(nightButton), userClicks(autoLoadBox); }, {closeProgram},
                        [] { userChoosesMenuItem(MenuItem::exit); }, "程序已关闭，屏幕已恢复原来的伽马曲线\n"},
        SameAsTheWindow{"restore while running", [] { userClicks(gameButton); }, {restore, {}, true},
                        [] { userChoosesMenuItem(MenuItem::exit); }, "程序已关闭，屏幕已恢复原来的伽马曲线\n"}));

class RunningProgram : public ::testing::Test {
protected:
    // Every test in this fixture runs one program with no other start involved; each body drives
    // it from fake.userSession.
    void SetUp() override { resetFake(); }
};

TEST_F(RunningProgram, ColourIsThreeSlidersAndOneWrite) {
    fake.userSession = [] {
        // Clears the write history so that only the writes caused by the colour command are
        // counted.
        fake.display().writes.clear();
        const std::optional<CommandReply> reply = hand({color, {10, -10, 0}});
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(*reply, (CommandReply{exitDone, "颜色已设为 R:10,G:-10,B:0\n"}));
        // The colour sliders stand for offset + 50: red at 10 is 60, green at -10 is 40, blue at 0
        // is 50.
        EXPECT_EQ(fake.sliderPositions[indexOf(redSlider)], 60);
        EXPECT_EQ(fake.sliderPositions[indexOf(greenSlider)], 40);
        EXPECT_EQ(fake.sliderPositions[indexOf(blueSlider)], 50);
        EXPECT_EQ(fake.texts[indexOf(colourGroup)], "颜色调节[R:10,G:-10,B:0]");
        EXPECT_EQ(programState().adjustment.channels, (ChannelOffsets{10, -10, 0}));
        // All three channels change, yet the display receives a single ramp write with the final
        // offsets.
        EXPECT_EQ(fake.display().writes, (std::vector<GammaRamp>{rampForOffsets(10, -10, 0)}));

        // The sliders moved by hand to the same place end the same, in three writes.
        const Seen byCommand = seen();
        // Red and green are first moved back to 50. This makes the next moves to 60 and 40 real
        // changes by hand. Seen holds no write history, so only the resulting state is compared,
        // not the number of writes.
        userMovesSlider(redSlider, 50), userMovesSlider(greenSlider, 50);
        userMovesSlider(redSlider, 60), userMovesSlider(greenSlider, 40), userMovesSlider(blueSlider, 50);
        EXPECT_EQ(seen(), byCommand);
        destroyMainWindow();
    };
    programEntry();
}

TEST_F(RunningProgram, DimLaysTheOverlaysAndNormalTakesThemAwayWithTheRamp) {
    fake.userSession = [] {
        // Dimming is a level in percent. It lays one overlay on every display and stores the level
        // under [Extra dimming] in the settings file.
        EXPECT_EQ(hand({dim, {40, 0, 0}}), (CommandReply{exitDone, "额外调暗已设为 40%\n"}));
        ASSERT_EQ(fake.overlays.size(), fake.displays.size());
        // 102 is 40 percent of 255.
        EXPECT_EQ(fake.overlays[0].alpha, 102);
        EXPECT_EQ(iniRead(settingsPath(), "Extra dimming", "Level"), "40");
        const std::optional<CommandReply> shown = hand({status});
        ASSERT_TRUE(shown.has_value());
        EXPECT_NE(shown->text.find("extra-dimming level=40\n"), std::string::npos);

        // Night first, so that Normal has a ramp to take back as well as the overlays.
        hand({night});
        hand({normal});
        EXPECT_TRUE(fake.overlays.empty()) << "one command gives a normal screen";
        EXPECT_EQ(iniRead(settingsPath(), "Extra dimming", "Level"), "0");
        EXPECT_EQ(fake.display().ramp, identityRamp());

        // The same holds for restore: the overlays go, and the stored level is set to 0 rather
        // than kept.
        hand({dim, {25, 0, 0}});
        hand({restore});
        EXPECT_TRUE(fake.overlays.empty());
        EXPECT_EQ(iniRead(settingsPath(), "Extra dimming", "Level"), "0") << "nor at the next start";
    };
    programEntry();
}

// Under Wine each overlay taken down waits seconds for a window manager that
// is not there: an answer sent after the windows went came too late.
TEST_F(RunningProgram, ClosingPutsTheScreenBackAnswersAndOnlyThenTakesTheWindowsDown) {
    // closeProgram and restore both end the running program. The same ordering is checked for
    // each: ramps back, then the answer, then the windows taken down.
    for (const Command& closing : {Command{closeProgram}, Command{restore}}) {
        SCOPED_TRACE(static_cast<int>(closing.kind));
        resetFake();
        // A second display with a non-linear original shows that each display gets its own
        // original back, not a linear ramp.
        fake.displays.push_back(secondDisplay(gammaRamp(0.9)));
        fake.userSession = [&] {
            hand({dim, {40, 0, 0}});
            hand({night});
            ASSERT_FALSE(fake.overlays.empty());
            // Clears the log so that the positions checked below come only from handling the
            // closing command.
            fake.log.clear();
            EXPECT_EQ(hand(closing), (CommandReply{exitDone, "程序已关闭，屏幕已恢复原来的伽马曲线\n"}));
        };
        programEntry();

        const std::ptrdiff_t answered = at("replyToCommand");
        // The reply must be in the log at all. Because at() returns the log's size when an entry
        // is missing, the later comparisons would otherwise pass with no answer.
        ASSERT_LT(answered, static_cast<std::ptrdiff_t>(fake.log.size()));
        EXPECT_LT(lastAt("setDeviceGammaRamp"), answered) << "every ramp back before the answer";
        // Without at least one ramp write, lastAt gives -1 and the check above would pass with
        // nothing put back.
        EXPECT_NE(lastAt("setDeviceGammaRamp"), -1);
        EXPECT_EQ(fake.display(0).ramp, identityRamp());
        EXPECT_EQ(fake.display(1).ramp, gammaRamp(0.9));
        EXPECT_LT(answered, at("destroyMainWindow"));
        EXPECT_LT(answered, at("removeOverlays"));
        EXPECT_TRUE(fake.overlays.empty());
        EXPECT_FALSE(fake.mainWindowExists);
        // Closing keeps the dimming level for the next start. Restore leaves 0 behind.
        EXPECT_EQ(iniRead(settingsPath(), "Extra dimming", "Level"), closing.kind == restore ? "0" : "40");
    }
}

TEST_F(RunningProgram, ACommandIsTheUsersOwnChangeAndSwitchesTheSchedule) {
    // A schedule that is switched on with a night from 22:00 to 06:00.
    writeStoredSchedule({"Yes", "22:00", "06:00", "", "", "0", ""});
    setLocalTime({2024, 6, 10, 23, 0, 0});  // in the night: the schedule sets Night at start
    fake.userSession = [] {
        // Slider 70 is brightness -30, the position Night sets.
        ASSERT_EQ(fake.sliderPositions[indexOf(brightnessSlider)], 70);
        hand({normal});
        // One hour in milliseconds, to 00:00, still inside the night.
        advanceClock(60 * 60 * 1000);
        EXPECT_EQ(fake.sliderPositions[indexOf(brightnessSlider)], 100) << "the user's Normal holds in the night";
        const std::optional<CommandReply> shown = hand({status});
        ASSERT_TRUE(shown.has_value());
        // The next boundary is the end of this night, 06:00 on the following day.
        EXPECT_NE(shown->text.find("schedule enabled=yes period=night next=2024-06-11T06:00\n"), std::string::npos)
            << shown->text;

        EXPECT_EQ(hand({schedule, {0, 0, 0}}), (CommandReply{exitDone, "定时已关闭\n"}));
        EXPECT_EQ(iniRead(settingsPath(), "Schedule", "Enabled"), "No");
        // Switching the schedule off removes its boundary timer instead of leaving it running.
        EXPECT_TRUE(fake.timers.count(boundaryTimer) == 0) << "off costs nothing";
        EXPECT_EQ(hand({schedule, {1, 0, 0}}), (CommandReply{exitDone, "定时已开启\n"}));
        EXPECT_EQ(iniRead(settingsPath(), "Schedule", "Enabled"), "Yes");
        destroyMainWindow();
    };
    programEntry();
}

TEST_F(RunningProgram, StatusSaysWhatTheWindowShows) {
    fake.displays.push_back(secondDisplay(gammaRamp(0.9)));
    // The second display refuses every ramp write. A command that changes the ramp then replies
    // with exitFailed, and the reply names the refusing display.
    fake.displays[1].refusesAll = true;
    // Auto start is switched on in the stored settings; the status shows it as auto-start=yes.
    writeSettingsFile(storedColour + "[Automatic]\r\nAutomatic operation=Yes\r\n");
    fake.userSession = [] {
        ASSERT_EQ(hand({night}), (CommandReply{exitFailed, "已切换到夜间模式，但 \\\\.\\DISPLAY2 没有接受新的伽马曲线\n"}));
        // Each display's line carries the same offsets. The refusing display is marked
        // adjusted=refused instead of yes.
        EXPECT_EQ(hand({status}),
                  (CommandReply{exitDone,
                                "display \\\\.\\DISPLAY1 adjusted=yes brightness=-30 red=-15 green=-15 blue=-15 ramp=read"
                                " number=1 correction=0 left-alone=no backlight=none\n"
                                "display \\\\.\\DISPLAY2 adjusted=refused brightness=-30 red=-15 green=-15 blue=-15 ramp=read"
                                " number=2 correction=0 left-alone=no backlight=none\n"
                                "options saved-colour=-10,-20,-5 auto-start=yes auto-load=no\n"
                                "extra-dimming level=0\n"
                                "schedule enabled=no period=day next=none\n"
                                "colour-temperature kelvin=6500\n"
                                "pause active=no reason=none program=none displays=none until=none\n"}));
        // After this click, and the Normal that follows, the status shows the night's -15 on each
        // channel as the saved colour, and auto-load as yes.
        userClicks(autoLoadBox);  // keeps the current colour as the saved one
        hand({normal});
        EXPECT_EQ(hand({status}),
                  (CommandReply{exitDone,
                                "display \\\\.\\DISPLAY1 adjusted=no brightness=0 red=0 green=0 blue=0 ramp=read"
                                " number=1 correction=0 left-alone=no backlight=none\n"
                                "display \\\\.\\DISPLAY2 adjusted=refused brightness=0 red=0 green=0 blue=0 ramp=read"
                                " number=2 correction=0 left-alone=no backlight=none\n"
                                "options saved-colour=-15,-15,-15 auto-start=yes auto-load=yes\n"
                                "extra-dimming level=0\n"
                                "schedule enabled=no period=day next=none\n"
                                "colour-temperature kelvin=6500\n"
                                "pause active=no reason=none program=none displays=none until=none\n"}));
        destroyMainWindow();
    };
    programEntry();
}

TEST_F(RunningProgram, ARecordThatIsNotExactlyOursIsIgnored) {
    // Starts from a well-formed Night request and builds variants that differ from it in one way
    // each.
    const std::vector<std::uint8_t> sound = encodeRequest({night});
    std::vector<std::uint8_t> oversized = sound;
    oversized.push_back(0);
    std::vector<std::uint8_t> laterVersion = sound;
    // Byte 4 is changed to 2; the variable's name calls this a later version.
    laterVersion[4] = 2;
    std::vector<std::uint8_t> outOfRange = encodeRequest({brightness, {0, 0, 0}});
    // Byte 8 of a Brightness request is set to 200; the variable's name calls it out of range.
    outOfRange[8] = 200;
    const std::vector<std::vector<std::uint8_t>> records = {
        {}, std::vector<std::uint8_t>(sound.begin(), sound.end() - 1), oversized, laterVersion, outOfRange,
        encodeReply({exitDone, "an answer, not a request"}), std::vector<std::uint8_t>(4096, 0xFF)};
    fake.userSession = [&] {
        const Seen before = seen();
        fake.log.clear();
        // Every one must be turned down with no answer at all, not even a failure reply.
        for (const std::vector<std::uint8_t>& record : records) EXPECT_EQ(commandArrives(record), std::nullopt);
        EXPECT_EQ(seen(), before);
        // Exactly one logged call per record, each being the read of that record. Nothing else is
        // called in between.
        EXPECT_EQ(loggedCallNames(), std::vector<std::string>(records.size(), "takeReceivedCommand"))
            << "nothing but reading it";
        destroyMainWindow();
    };
    programEntry();
}

TEST_F(RunningProgram, ACommandWhileAMessageBoxIsOpenIsRefusedNotDoneLater) {
    fake.userSession = [] {
        // The command arrives while the help box's own loop is running. It must come back untaken,
        // so the sending start can try again.
        fake.whileMessageBoxShows = [](const MessageBoxCall&) {
            EXPECT_EQ(commandArrives(encodeRequest({night})), std::nullopt) << "not taken: the sender may try again";
        };
        userClicks(helpButton);
        // Slider 100 is brightness 0. Night did not take effect, neither during the box nor once
        // it closed.
        EXPECT_EQ(fake.sliderPositions[indexOf(brightnessSlider)], 100) << "not carried out after the box closed";
        EXPECT_TRUE(fake.display().writes.empty());
        destroyMainWindow();
    };
    programEntry();
}

// The tray menu's loop delivers the record as a message box's does, but the
// handler that opened the menu does nothing after it: the command is carried
// out while the menu is open, the closing one too.
TEST_F(RunningProgram, ACommandWhileTheTrayMenuIsOpenIsCarriedOutThere) {
    fake.userSession = [] {
        // Runs while the tray's context menu is open. Night is carried out there with one ramp
        // write, and then Exit ends the program from inside the menu.
        fake.whileMenuShows = [] {
            EXPECT_EQ(hand({night}), (CommandReply{exitDone, "已切换到夜间模式\n"}));
            EXPECT_EQ(fake.sliderPositions[indexOf(brightnessSlider)], 70);
            EXPECT_EQ(fake.display().writes.size(), 1u);
            EXPECT_EQ(hand({closeProgram}), (CommandReply{exitDone, "程序已关闭，屏幕已恢复原来的伽马曲线\n"}));
            EXPECT_FALSE(fake.mainWindowExists);
        };
        // The ramp before the menu opens. Closing from inside the menu must bring it back.
        const GammaRamp captured = fake.display().ramp;
        trayNotifies(TrayGesture::contextMenu);
        EXPECT_EQ(fake.menuPopups, 1);
        EXPECT_EQ(fake.display().ramp, captured) << "closed as --exit closes";
    };
    programEntry();
}

// The other start: what it prints and how it ends.
class AnotherStart : public ::testing::Test {
protected:
    // In every test here, a program is already running when this start is made.
    void SetUp() override {
        resetFake();
        fake.anotherInstanceRunning = true;
    }

    // Clears the log before starting, so the later checks see only this start's calls.
    static void start(std::vector<std::string> arguments, bool console = true) {
        fake.arguments = std::move(arguments);
        fake.startedFromConsole = console;
        fake.log.clear();
        programEntry();
    }

    // Only the command line's own calls: no display, settings file, registry
    // entry, shortcut or window of its own.
    static void expectTouchedNothing() {
        // Any logged call outside this list is reported by name.
        for (const std::string& name : loggedCallNames()) {
            EXPECT_TRUE(name == "commandLineArguments" || name == "attachStarterConsole" ||
                        name == "claimSingleInstance" || name == "releaseSingleInstance" ||
                        name == "sendToRunningProgram" ||
                        name == "writeStarterConsole" || name == "messageBox" || name == "exitProgram")
                << name;
        }
        EXPECT_TRUE(fake.display().writes.empty());
        // Neither the record file nor the settings file was written, and no shortcut or auto-start
        // entry was made.
        EXPECT_TRUE(fake.files.empty());
        EXPECT_FALSE(std::filesystem::exists(fake.runDirectory + "/Save.ini"));
        EXPECT_TRUE(fake.shortcuts.empty());
        EXPECT_TRUE(fake.autoStartEntries.empty());
        // The start ends through exactly one exit call.
        EXPECT_EQ(loggedCount("exitProgram"), 1);
    }
};

TEST_F(AnotherStart, HandsTheCommandOverAndSaysWhatTheProgramAnswered) {
    struct Case {
        std::vector<std::string> arguments;
        Command handed;
        bool console;
        // The answer the fake's running program gives, encoded as a reply.
        std::optional<CommandReply> answer;  // nothing: no answer in time
        int exitCode;
        std::string output, errors, box;  // box: the message box's text
        MessageBoxKind boxKind = MessageBoxKind::error;
    };
    const std::string noAnswer = "正在运行的程序没有在 5 秒内答复，命令可能没有执行\n";
    const std::string statusText = "display \\\\.\\DISPLAY1 adjusted=no brightness=0 red=0 green=0 blue=0 ramp=read\n";
    const std::string noDisplay3 = "没有编号为 3 的显示器；连接着的显示器：1 \\\\.\\DISPLAY1\n";
    const std::string usageHint = "用法见 renamed brightness.exe --help\n";
    // With a console, a success goes to standard output and a failure to standard error. Without
    // one, a success prints nothing and a failure goes to an error box; only status is shown in an
    // information box. The reply's code becomes the exit code. An exit code of 2 also gets the
    // line pointing to the usage. With no answer in time the start exits with 1 and says the
    // command may not have run. For correction, the display number 3 travels in the request's
    // fourth field, and 5 goes in its values.
    const Case cases[] = {
        {{"--night"}, {night}, true, CommandReply{0, "已切换到夜间模式\n"}, 0, "已切换到夜间模式\n", "", ""},
        {{"/Brightness", "-40"}, {brightness, {-40, 0, 0}}, true, CommandReply{0, "亮度已设为 -40\n"}, 0,
         "亮度已设为 -40\n", "", ""},
        {{"--color", "10", "-10", "0"}, {color, {10, -10, 0}}, false, CommandReply{0, "颜色已设为 R:10,G:-10,B:0\n"}, 0,
         "", "", ""},
        {{"--night"}, {night}, true, CommandReply{1, "已切换到夜间模式，但 \\\\.\\DISPLAY1 没有接受新的伽马曲线\n"}, 1, "",
         "已切换到夜间模式，但 \\\\.\\DISPLAY1 没有接受新的伽马曲线\n", ""},
        {{"--game"}, {game}, false, CommandReply{1, "refused\n"}, 1, "", "", "refused\n"},
        {{"--exit"}, {closeProgram}, true, std::nullopt, 1, "", noAnswer, ""},
        {{"--hide"}, {hide}, false, std::nullopt, 1, "", "", noAnswer},
        {{"--restore", "--linear"}, {restore, {}, true}, true, CommandReply{0, "closed\n"}, 0, "closed\n", "", ""},
        {{"--status"}, {status}, true, CommandReply{0, statusText}, 0, statusText, "", ""},
        {{"--status"}, {status}, false, CommandReply{0, statusText}, 0, "", "", statusText,
         MessageBoxKind::information},
        // Bad input only the program can tell keeps its list of displays and gets the line to the usage.
        {{"--correction", "3", "5"}, {correction, {5, 0, 0}, false, 3, ""}, true, CommandReply{2, noDisplay3}, 2, "",
         noDisplay3 + usageHint, ""},
        {{"--correction", "3", "5"}, {correction, {5, 0, 0}, false, 3, ""}, false, CommandReply{2, noDisplay3}, 2, "",
         "", noDisplay3 + usageHint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments) + (c.console ? " from a console" : " without one"));
        // Google Test runs SetUp once per test, so it is called again to give each case a fresh
        // fake.
        SetUp();
        // Captures the case by reference. The lambda is only called during start, while c is
        // alive.
        fake.runningProgramAnswers = [&](const std::vector<std::uint8_t>&) -> std::optional<std::vector<std::uint8_t>> {
            if (!c.answer) return std::nullopt;
            return encodeReply(*c.answer);
        };
        start(c.arguments, c.console);

        ASSERT_EQ(fake.handedOver.size(), 1u);
        // Exactly one request was handed over, and it decodes to the command the arguments stand
        // for.
        EXPECT_EQ(decodeRequest(fake.handedOver[0]), c.handed);
        EXPECT_EQ(fake.exitCode, c.exitCode);
        EXPECT_EQ(fake.consoleOutput, c.output);
        EXPECT_EQ(fake.consoleErrors, c.errors);
        // An empty box text in a case means no message box may have been shown.
        if (c.box.empty()) {
            EXPECT_TRUE(fake.messageBoxes.empty());
        } else {
            ASSERT_EQ(fake.messageBoxes.size(), 1u);
            EXPECT_EQ(fake.messageBoxes[0].text, c.box);
            EXPECT_EQ(fake.messageBoxes[0].kind, c.boxKind);
            // Every box the other start shows carries this title.
            EXPECT_EQ(fake.messageBoxes[0].title, "renamed brightness");
        }
        expectTouchedNothing();
    }
}

TEST_F(AnotherStart, BadUsageChangesNothingAnywhereAndExitsWithTwo) {
    // Misspelt, conflicting, missing or extra arguments, numbers that are malformed, empty or too
    // large, an overlong argument, a non-ASCII option, and --linear alone are all bad usage.
    const std::vector<std::vector<std::string>> badInputs = {
        {"--nite"}, {"--night", "--game"}, {"--brightness"}, {"--color", "1", "2"}, {"--night", "7"},
        {"--brightness", "1e3"}, {"--brightness", ""}, {"--brightness", "101"}, {std::string(10000, 'x')},
        {"--夜间模式"}, {"--linear"}};
    for (bool console : {true, false}) {
        for (const std::vector<std::string>& arguments : badInputs) {
            SCOPED_TRACE(::testing::PrintToString(arguments).substr(0, 60));
            SetUp();
            start(arguments, console);
            EXPECT_EQ(fake.exitCode, 2);
            // Bad usage is found before the single-instance claim is tried, so neither program is
            // disturbed.
            EXPECT_EQ(loggedCount("claimSingleInstance"), 0) << "not even the running program is looked for";
            EXPECT_TRUE(fake.handedOver.empty());
            // The expected problem text comes from the same parser. This case checks where the
            // text goes and the usage line after it, not the wording.
            const std::string problem = parseCommandLine(arguments).problem;
            // With a console the problem goes to standard error. Without one it goes to the first
            // message box, or to an empty string when there is none, so the comparison still fails
            // with a readable value.
            const std::string said = console ? fake.consoleErrors
                                             : (fake.messageBoxes.empty() ? "" : fake.messageBoxes[0].text);
            EXPECT_EQ(said, problem + "\n用法见 renamed brightness.exe --help\n")
                << "the problem and where the usage is, in two lines";
            EXPECT_EQ(fake.consoleOutput, "");
            if (!console) {
                EXPECT_EQ(fake.messageBoxes.at(0).kind, MessageBoxKind::error);
            }
            expectTouchedNothing();
        }
    }
}

TEST_F(AnotherStart, HelpIsAnsweredHereAlone) {
    // Each spelling of help prints the usage on the console. No claim is tried, so this works
    // whether or not a program is running.
    for (const char* typed : {"--help", "-h", "/?"}) {
        SetUp();
        start({typed});
        EXPECT_EQ(fake.exitCode, 0);
        EXPECT_EQ(fake.consoleOutput, usageText("renamed brightness.exe"));
        EXPECT_EQ(loggedCount("claimSingleInstance"), 0);
        expectTouchedNothing();
    }
    SetUp();
    // Without a console the usage goes to an information box, not an error box.
    start({"/help"}, false);
    ASSERT_EQ(fake.messageBoxes.size(), 1u) << "no console: the usage in a box";
    EXPECT_EQ(fake.messageBoxes[0].kind, MessageBoxKind::information);
}

TEST_F(AnotherStart, WithNothingRunningAWindowCommandSaysSoAndExitsWithOne) {
    // Window commands need a running program: with none, each exits with 1 and says so. This
    // differs from a screen command such as --night, which starts the program (see FirstStart).
    for (const std::vector<std::string>& typed : std::vector<std::vector<std::string>>{
             {"--status"}, {"--exit"}, {"--show"}, {"--hide"}, {"--pause", "60"}}) {
        SCOPED_TRACE(typed.front());
        SetUp();
        // Overrides the fixture's running program for these cases.
        fake.anotherInstanceRunning = false;
        start(typed);
        EXPECT_EQ(fake.exitCode, 1);
        EXPECT_EQ(fake.consoleErrors, "程序没有在运行\n");
        EXPECT_TRUE(fake.handedOver.empty());
        expectTouchedNothing();
    }
}

// A start made while this one's box is open must find the claim free: one
// taken, with no window to hand over to, would end it silently.
TEST_F(AnotherStart, LetsGoOfTheClaimBeforeAMessageBox) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        bool running;
        std::function<void()> before;
    } cases[] = {
        {"bad usage", {"--nite"}, true, [] {}},
        {"help", {"--help"}, false, [] {}},
        {"status, nothing running", {"--status"}, false, [] {}},
        {"show, nothing running", {"--show"}, false, [] {}},
        {"exit, nothing running", {"--exit"}, false, [] {}},
        {"hide, nothing running", {"--hide"}, false, [] {}},
        {"no answer from the running program", {"--night"}, true, [] {}},
        {"an answer that is a failure", {"--game"}, true,
         [] { fake.runningProgramAnswers = [](const auto&) { return encodeReply({exitFailed, "refused\n"}); }; }},
        {"restore alone", {"--restore"}, false,
         [] { fake.files[recordFilePath()] = std::vector<std::uint8_t>(900, 7); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        fake.anotherInstanceRunning = c.running;
        // Runs after the running flag is set, so a case can still change what the fake's running
        // program answers.
        c.before();
        start(c.arguments, false);
        ASSERT_EQ(fake.messageBoxes.size(), 1u);
        EXPECT_FALSE(fake.messageBoxes[0].instanceClaimHeld);
    }
}

class FirstStart : public ::testing::Test {
protected:
    void SetUp() override { resetFake(); }
};

TEST_F(FirstStart, AScreenCommandWithNothingRunningStartsTheProgramAndCarriesItOut) {
    // A screen command with no program running starts the program itself instead of failing.
    fake.arguments = {"--night"};
    fake.startedFromConsole = true;
    fake.userSession = [] {
        EXPECT_TRUE(fake.visible) << "the window shown, as at any start";
        EXPECT_EQ(fake.sliderPositions[indexOf(brightnessSlider)], 70);
        EXPECT_EQ(fake.texts[indexOf(brightnessGroup)], "亮度整体调节 [亮度:-30]");
        EXPECT_EQ(fake.display().ramp, rampForOffsets(-15, -15, -15));
        // The console is released before the message loop. A script waiting on the output ends
        // without waiting for the program.
        EXPECT_TRUE(fake.consoleReleased) << "a script reading the output is not held by the running program";
        destroyMainWindow();
    };
    programEntry();

    EXPECT_EQ(fake.consoleOutput, "程序没有在运行，已启动；已切换到夜间模式\n");
    // The claim comes before the displays are listed. The window is loaded before the Night slider
    // position is set. The output is written before the console is let go, and the console is let
    // go before the loop runs.
    EXPECT_LT(at("claimSingleInstance"), at("listDisplays"));
    EXPECT_LT(at("loadMainWindow"), at("setSliderPosition(brightnessSlider,70)"));
    EXPECT_LT(at("writeStarterConsole(output)"), at("releaseStarterConsole"));
    EXPECT_LT(at("releaseStarterConsole"), at("runMessageLoop"));
    // The default fake display's original is linear, so its ramp is linear again once the program
    // closes.
    EXPECT_EQ(fake.display().ramp, identityRamp()) << "its ramp back at close, as always";
    EXPECT_EQ(fake.exitCode, 0);
}

TEST_F(FirstStart, AColourCommandAtStartIsOneWriteAfterTheSavedColourLoaded) {
    // The saved colour is loaded automatically at start, so the command's colour comes after it.
    writeSettingsFile(storedColour + "[Automatic]\r\nAutomatically loaded=Yes\r\n");
    fake.arguments = {"/color", "5", "-5", "-50"};
    fake.userSession = [] {
        // The three writes from loading the saved colour come first. The command adds exactly one
        // write with all three of its offsets.
        ASSERT_EQ(fake.display().writes.size(), 4u) << "three for the saved colour, as at any start, then one";
        EXPECT_EQ(fake.display().writes.back(), rampForOffsets(5, -5, -50));
        EXPECT_EQ(fake.texts[indexOf(colourGroup)], "颜色调节[R:5,G:-5,B:-50]");
        destroyMainWindow();
    };
    programEntry();
    EXPECT_TRUE(fake.messageBoxes.empty()) << "success, and no console: nothing said";
    // No console was given, so none was attached or released.
    EXPECT_FALSE(fake.consoleReleased);
}

// --restore with no program running, after a run that was killed.
class RestoreAlone : public ::testing::Test {
protected:
    void SetUp() override {
        resetFake();
        // Both originals are non-linear, and different from each other. A ramp restored from the
        // record can then be told apart from a linear write and from the other display's original.
        fake.display(0).ramp = gammaRamp(1.25);
        fake.displays.push_back(secondDisplay(gammaRamp(0.9)));
    }

    // Leaves a Night adjustment on both displays and a record of their originals behind.
    static void killedInNight() { killedAfter([] { userClicks(nightButton); }); }
    static void killedInAWarmNight() {
        killedAfter([] {
            userClicks(nightButton);
            // The same night, plus a colour temperature of 2200 sent as a command, before the
            // kill.
            hand({temperature, {2200, 0, 0}});
        });
    }
    static void killedAfter(const std::function<void()>& session) {
        fake.userSession = session;
        // The session does not destroy the window, so the program never reaches its own close. The
        // ramps stay changed and the record stays on file.
        programEntry();  // the loop ends without the window closing: as a kill
        // Clears the program's in-memory state so that the next programEntry starts like a new
        // process with the same fake.
        resetProgramForNextRun();
        ASSERT_NE(fake.display(0).ramp, gammaRamp(1.25));
        ASSERT_EQ(fake.files.count(recordFilePath()), 1u);
    }
};

TEST_F(RestoreAlone, PutsEachDisplaysOriginalBackOrSaysWhy) {
    struct Case {
        const char* name;
        std::function<void()> before;
        std::vector<std::string> arguments;
        int exitCode;
        std::vector<GammaRamp> ramps;  // each display's afterwards
        bool recordKept;
        // Success text is expected on standard output, and failure text on standard error.
        std::string text;
        // When set, the record kept afterwards must decode to exactly one display.
        bool recordShrinks = false;  // the displays settled go from it, the rest stay
    };
    const GammaRamp first = gammaRamp(1.25), second = gammaRamp(0.9), linear = identityRamp();
    // The second display's key. A display that is not connected is named in the output by this
    // key, since it has no device name.
    const std::string secondKey = "\\\\?\\DISPLAY#Default_Monitor#0001&0000#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
    const auto damaged = [] { fake.files[recordFilePath()] = std::vector<std::uint8_t>(900, 7); };
    // In these cases, --linear changes only those where the record cannot be used or there is
    // none. When both displays are settled, the record is deleted. When one is left, the record
    // keeps only that display and the exit code depends on whether any failed. A record that is
    // damaged or cannot be read leaves every display as it is.
    const Case cases[] = {
        {"a record for two displays", [] { killedInNight(); }, {"--restore"}, 0, {first, second}, false,
         "\\\\.\\DISPLAY1：已恢复原来的伽马曲线\n\\\\.\\DISPLAY2：已恢复原来的伽马曲线\n恢复记录已删除\n"},
        {"a warm night", [] { killedInAWarmNight(); }, {"--restore"}, 0, {first, second}, false,
         "\\\\.\\DISPLAY1：已恢复原来的伽马曲线\n\\\\.\\DISPLAY2：已恢复原来的伽马曲线\n恢复记录已删除\n"},
        {"the record wins over --linear", [] { killedInNight(); }, {"--restore", "--linear"}, 0, {first, second},
         false, "\\\\.\\DISPLAY1：已恢复原来的伽马曲线\n\\\\.\\DISPLAY2：已恢复原来的伽马曲线\n恢复记录已删除\n"},
        {"a recorded display not connected",
         [] {
             killedInNight();
             fake.display(1).connected = false;
         },
         {"--restore"}, 0, {first, rampForOffsetsOf(second, -15)}, true,
         "\\\\.\\DISPLAY1：已恢复原来的伽马曲线\n" + secondKey + "：没有连接，记录留待它再接上时使用\n恢复记录保留，以便下次再试\n", true},
        {"a display showing its original or another program's ramp is left alone",
         [] {
             killedInNight();
             otherProgramWrites(fake.display(0), gammaRamp(1.25));
             otherProgramWrites(fake.display(1), gammaRamp(0.5));
         },
         {"--restore"}, 0, {first, gammaRamp(0.5)}, false,
         "\\\\.\\DISPLAY1：已是原来的伽马曲线\n\\\\.\\DISPLAY2：显示的是其他程序的伽马曲线，没有改动\n恢复记录已删除\n"},
        {"a display that refuses",
         [] {
             killedInNight();
             fake.display(0).refusesAll = true;
             fake.display(0).refusesSilently = true;
         },
         {"--restore"}, 1, {rampForOffsetsOf(first, -15), second}, true,
         "\\\\.\\DISPLAY1：没有接受原来的伽马曲线\n\\\\.\\DISPLAY2：已恢复原来的伽马曲线\n恢复记录保留，以便下次再试\n", true},
        {"a damaged record", damaged, {"--restore"}, 1, {first, second}, true,
         "恢复记录已损坏，无法使用；没有写入任何显示器。加 --linear 可把每个显示器设为默认（线性）伽马曲线\n"},
        {"a damaged record with --linear", damaged, {"--restore", "--linear"}, 0, {linear, linear}, false,
         "\\\\.\\DISPLAY1：已写入默认（线性）伽马曲线\n\\\\.\\DISPLAY2：已写入默认（线性）伽马曲线\n"},
        {"a record held by another program",
         [] {
             killedInNight();
             fake.failingReads[recordFilePath()] = 1000;
         },
         {"--restore"}, 1, {rampForOffsetsOf(first, -15), rampForOffsetsOf(second, -15)}, true,
         "恢复记录暂时无法读取（可能被其他程序占用），没有写入任何显示器；请稍后再试，"
         "或加 --linear 把每个显示器设为默认（线性）伽马曲线\n"},
        {"no record", [] {}, {"--restore"}, 0, {first, second}, false,
         "屏幕没有被本程序调整（没有恢复记录），没有写入任何显示器。如果屏幕仍不正常，加 --linear "
         "可把每个显示器设为默认（线性）伽马曲线\n"},
        {"no record, --linear", [] {}, {"/restore", "/linear"}, 0, {linear, linear}, false,
         "\\\\.\\DISPLAY1：已写入默认（线性）伽马曲线\n\\\\.\\DISPLAY2：已写入默认（线性）伽马曲线\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.before();
        // operator[] inserts an empty entry when there is no record. The next line erases it
        // again, so a case with no record really has none.
        const std::vector<std::uint8_t> recordBefore = fake.files[recordFilePath()];
        if (recordBefore.empty()) fake.files.erase(recordFilePath());
        fake.arguments = c.arguments;
        fake.startedFromConsole = true;
        fake.log.clear();
        programEntry();

        EXPECT_EQ(fake.exitCode, c.exitCode);
        EXPECT_EQ(c.exitCode == 0 ? fake.consoleOutput : fake.consoleErrors, c.text);
        ASSERT_EQ(fake.displays.size(), c.ramps.size());
        // Compares every display's ramp against the case's expectation, naming the index on
        // failure.
        for (std::size_t i = 0; i < c.ramps.size(); ++i) EXPECT_TRUE(fake.display(i).ramp == c.ramps[i]) << "display " << i;
        EXPECT_EQ(fake.files.count(recordFilePath()) == 1, c.recordKept);
        if (c.recordShrinks) {
            const std::optional<std::vector<RecordedDisplay>> after = decodeRecord(fake.files[recordFilePath()]);
            ASSERT_TRUE(after.has_value());
            EXPECT_EQ(after->size(), 1u) << "what was settled is gone from it, what was not stays";
        } else if (c.recordKept) {
            // A record that is kept without shrinking must be byte-identical to the one before.
            EXPECT_EQ(fake.files[recordFilePath()], recordBefore) << "kept as it was";
        }
        // The claim is taken before the record is read, so no program can start and change the
        // displays in between.
        EXPECT_LT(at("claimSingleInstance"), at("readWholeFile")) << "no copy starts meanwhile";
        // Restore alone never loads the window, never hands anything over and never creates the
        // settings file. Every device context it took has been released by the end.
        EXPECT_EQ(loggedCount("loadMainWindow"), 0);
        EXPECT_TRUE(fake.handedOver.empty());
        EXPECT_FALSE(std::filesystem::exists(fake.runDirectory + "/Save.ini"));
        EXPECT_EQ(fake.contextsHeld, 0);
    }
}

TEST_F(RestoreAlone, HoldsTheClaimWhileItWorksAndLetsGoBeforeItTells) {
    killedInNight();
    fake.arguments = {"--restore"};
    fake.startedFromConsole = true;
    fake.log.clear();
    programEntry();
    ASSERT_EQ(fake.exitCode, 0);
    // The claim is held from before the record is read until after the last ramp write. It is
    // released before the output is written.
    EXPECT_LT(at("claimSingleInstance"), at("readWholeFile"));
    EXPECT_LT(lastAt("setDeviceGammaRamp"), lastAt("releaseSingleInstance")) << "held while it works";
    EXPECT_LT(lastAt("releaseSingleInstance"), at("writeStarterConsole(output)"));
    EXPECT_FALSE(fake.instanceClaimHeld);
}

TEST_F(RestoreAlone, NeverWritesABlackScreenFromARecord) {
    // Keeps one display so that the record covers every connected display.
    fake.displays.pop_back();
    // The record holds a value-initialised GammaRamp for the remaining display. The expected text
    // calls this curve all 0; it is not written, and the record is kept.
    fake.files[recordFilePath()] = encodeRecord({{fake.display().key, GammaRamp{}}});
    fake.arguments = {"--restore"};
    programEntry();
    EXPECT_EQ(fake.exitCode, 1);
    EXPECT_TRUE(fake.display().writes.empty());
    ASSERT_EQ(fake.messageBoxes.size(), 1u) << "no console: the error in a box";
    EXPECT_EQ(fake.messageBoxes[0].text,
              "\\\\.\\DISPLAY1：记录中的伽马曲线全为 0，没有写入\n恢复记录保留，以便下次再试\n");
}

TEST_F(RestoreAlone, AStoredExtraDimmingDoesNotComeBackAtTheNextStart) {
    // Only a stored dimming level, and no record.
    writeSettingsFile("[Extra dimming]\r\nLevel=40\r\n");
    fake.arguments = {"--restore"};
    fake.startedFromConsole = true;
    programEntry();
    EXPECT_EQ(fake.exitCode, 0);
    // Restore sets the stored level to 0 and reports it, even when no display needs its ramp back.
    EXPECT_EQ(iniRead(settingsPath(), "Extra dimming", "Level"), "0");
    EXPECT_NE(fake.consoleOutput.find("额外调暗已设为 0%\n"), std::string::npos);
}

TEST_F(RestoreAlone, WithNoDisplayEnumeratedLinearGoesToTheWholeScreen) {
    // With no display listed, --linear writes to the fake's whole-screen target instead, and names
    // it as the screen in its output.
    fake.displays.clear();
    fake.wholeScreen.ramp = gammaRamp(2.0);
    fake.arguments = {"--restore", "--linear"};
    fake.startedFromConsole = true;
    programEntry();
    EXPECT_EQ(fake.exitCode, 0);
    EXPECT_EQ(fake.wholeScreen.ramp, identityRamp());
    EXPECT_EQ(fake.consoleOutput, "屏幕：已写入默认（线性）伽马曲线\n");
}

}  // namespace
