// Normal and --restore put every backlight the program changed back, a close
// leaves it where it is; --restore to the running program says which monitor
// did not come back, and with nothing running what came of each.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "command_line/entry.h"
#include "command_line/restore.h"
#include "platform/system.h"
#include "shell/tray.h"
#include "tests/unit/backlight_fixtures.h"

namespace {

using enum Control;

// Normal and --restore.

struct NormalWay {
    const char* name;
    std::function<void()> press;
};

void PrintTo(const NormalWay& way, std::ostream* out) {
    *out << way.name;
}

class NormalPutsBacklightsBack : public BacklightProgram, public ::testing::WithParamInterface<NormalWay> {};

TEST_P(NormalPutsBacklightsBack, EveryChangedMonitorGoesBackToItsOwnLevelAndNoOtherIsTouched) {
    monitor().level = 70;
    addSecondDisplay({.level = 35});
    start();
    askBacklight(backlights(), key(0), 20);
    advanceClock(100);
    ASSERT_EQ(monitor().level, 20);
    ASSERT_EQ(keptOriginal(), "70");

    GetParam().press();
    advanceClock(100);

    EXPECT_EQ(monitor().level, 70);
    EXPECT_EQ(keptOriginal(), "") << "back at its own level: nothing left to put back";
    EXPECT_TRUE(setsTo(1).empty()) << "a monitor the program never changed is not touched";
    EXPECT_EQ(monitor(1).level, 35);
}

INSTANTIATE_TEST_SUITE_P(, NormalPutsBacklightsBack, ::testing::Values(
    NormalWay{"NormalButton", [] { userClicks(normalButton); }},
    NormalWay{"AltF9", [] { userPressesHotkey(modifierAlt, 0x78); }},
    NormalWay{"NormalCommand", [] { ASSERT_EQ(hand({CommandKind::normal})->exitCode, exitDone); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BacklightProgram, ACloseLeavesTheBacklightWhereItIsAndTheNextNormalStillPutsItBack) {
    for (const bool byCommand : {false, true}) {
        SetUp();
        monitor().level = 70;
        start();
        askBacklight(backlights(), key(), 20);
        advanceClock(100);

        if (byCommand) {
            ASSERT_EQ(hand({CommandKind::closeProgram})->exitCode, exitDone);
        } else {
            exitApplication();
        }
        ASSERT_FALSE(fake.mainWindowExists);
        advanceClock(10 * second);
        EXPECT_EQ(setsTo(), std::vector<int>{20}) << (byCommand ? "--exit" : "close");
        EXPECT_EQ(monitor().level, 20) << "the monitor's own setting, as its buttons leave it";
        EXPECT_EQ(keptOriginal(), "70");

        resetProgramForNextRun();
        start();
        userPressesHotkey(modifierAlt, 0x78);
        advanceClock(100);
        EXPECT_EQ(monitor().level, 70) << "the level kept across runs";
    }
}

// --restore to the running program answers once each monitor is back or has
// had its time, within the sender's wait, naming each one that is not; the
// close after the answer waits for none of them again.
TEST_F(BacklightProgram, RestoreToTheRunningProgramAnswersOnceEachMonitorIsBackOrHasHadItsTime) {
    const struct {
        const char* what;
        void (*setUp)(FakeBacklight&);
        int exitCode;
        const char* line;  // none: nothing named
        int levelAfter;
        std::uint64_t took;  // at most
    } cases[] = {
        {"slow", [](FakeBacklight&) {}, exitDone, nullptr, 70, 1000},
        {"hangs", [](FakeBacklight& m) { m.hangs = true; }, exitFailed, "\\\\.\\DISPLAY1：没有应答，背光亮度留待下次恢复\n", 20,
         backlightRestoreAtCloseMilliseconds},
        {"silent", [](FakeBacklight& m) { m.answers = false; }, exitFailed,
         "\\\\.\\DISPLAY1：没有应答，背光亮度留待下次恢复\n", 20, backlightRestoreAtCloseMilliseconds + 300},
        {"ignores sets", [](FakeBacklight& m) { m.ignoresSets = true; }, exitFailed,
         "\\\\.\\DISPLAY1：没有接受原来的背光亮度（可能是显示器的画面模式锁定了亮度）\n", 20, 1000},
    };
    for (const auto& c : cases) {
        SetUp();
        monitor().level = 70;
        monitor().latency = 300;
        start();
        advanceClock(300);
        askBacklight(backlights(), key(), 20);
        advanceClock(1000);
        ASSERT_EQ(monitor().level, 20) << c.what;
        c.setUp(monitor());

        const std::uint64_t before = fake.now;
        const std::optional<CommandReply> reply = hand({CommandKind::restore});
        ASSERT_TRUE(reply.has_value()) << c.what;
        EXPECT_EQ(reply->exitCode, c.exitCode) << c.what << ": " << reply->text;
        if (c.line) {
            EXPECT_NE(reply->text.find(c.line), std::string::npos) << c.what << ": " << reply->text;
        } else {
            EXPECT_EQ(reply->text.find("DISPLAY1："), std::string::npos) << c.what << ": " << reply->text;
        }
        EXPECT_EQ(monitor().level, c.levelAfter) << c.what;
        EXPECT_LE(fake.now - before, c.took) << c.what << ": the answer and the close, together";
        EXPECT_LT(fake.now - before, answerWaitMilliseconds) << c.what << ": within the sender's wait";
        EXPECT_GT(loggedCount("waitForBacklightAnswersKeepingWindow"), 0) << c.what << ": the window's messages go on";
        EXPECT_FALSE(fake.mainWindowExists) << c.what;
        EXPECT_EQ(keptOriginal(), c.levelAfter == 70 ? "" : "70") << c.what << ": kept for the next Normal or --restore";
    }
}

std::vector<MessageBoxCall> boxesTitled(const std::string& title) {
    std::vector<MessageBoxCall> boxes;
    for (const MessageBoxCall& box : fake.messageBoxes) {
        if (box.title == title) boxes.push_back(box);
    }
    return boxes;
}

// Save.ini cannot be written (a folder of that name in its way): the level
// from before the first change is held for the run all the same, a later
// change does not take the program's own level for it, Normal and --restore
// put it back, and the failed write is said once.
TEST_F(BacklightProgram, WithSaveIniNotWritableTheOwnLevelIsHeldForTheRunAndSaidOnce) {
    for (const bool byRestore : {false, true}) {
        SetUp();
        std::filesystem::create_directories(fake.runDirectory + "/Save.ini");
        monitor().level = 70;
        start();
        ASSERT_EQ(hand(backlightCommand(1, 40))->exitCode, exitDone);
        advanceClock(100);
        ASSERT_EQ(monitor().level, 40);
        ASSERT_EQ(hand(backlightCommand(1, 20))->exitCode, exitDone);
        advanceClock(100);

        const std::vector<MessageBoxCall> boxes = boxesTitled("原始背光未记录");
        ASSERT_EQ(boxes.size(), 1u) << "said once";
        EXPECT_EQ(boxes[0].kind, MessageBoxKind::warning);
        EXPECT_NE(boxes[0].text.find(fake.runDirectory + "\\Save.ini"), std::string::npos) << boxes[0].text;
        if (byRestore) {
            const std::optional<CommandReply> reply = hand({CommandKind::restore});
            ASSERT_TRUE(reply.has_value());
            EXPECT_EQ(reply->exitCode, exitDone) << reply->text;
        } else {
            userPressesHotkey(modifierAlt, 0x78);
            advanceClock(100);
        }
        EXPECT_EQ(monitor().level, 70) << (byRestore ? "--restore" : "Normal") << ": its own level, not the program's 40";
        EXPECT_EQ(boxesTitled("原始背光未记录").size(), 1u);
    }
}

// Once the file can be written again, the level held goes into it at the
// next change, so a kill from then on keeps it too.
TEST_F(BacklightProgram, AnOwnLevelSaveIniCouldNotTakeIsWrittenOnceItCan) {
    const std::string saveIni = fake.runDirectory + "/Save.ini";
    std::filesystem::create_directories(saveIni);
    monitor().level = 70;
    start();
    ASSERT_EQ(hand(backlightCommand(1, 40))->exitCode, exitDone);
    advanceClock(100);
    std::filesystem::remove(saveIni);
    ASSERT_EQ(hand(backlightCommand(1, 20))->exitCode, exitDone);
    advanceClock(100);
    EXPECT_EQ(keptOriginal(), "70");

    resetProgramForNextRun();  // killed
    const CommandReply reply = restoreWithoutProgram(false);
    EXPECT_EQ(reply.exitCode, exitDone) << reply.text;
    EXPECT_EQ(monitor().level, 70);
}

TEST_F(BacklightProgram, RestoreWithNothingRunningSaysWhatCameOfEachMonitorItChanged) {
    const struct {
        const char* what;
        void (*setUp)(FakeBacklight&);
        int exitCode;
        const char* line;
        int levelAfter;
    } cases[] = {
        {"answers", [](FakeBacklight&) {}, exitDone, "\\\\.\\DISPLAY1：背光已恢复原来的亮度\n", 60},
        {"ignores sets", [](FakeBacklight& m) { m.ignoresSets = true; }, exitFailed,
         "\\\\.\\DISPLAY1：没有接受原来的背光亮度（可能是显示器的画面模式锁定了亮度）\n", 20},
        {"silent", [](FakeBacklight& m) { m.answers = false; }, exitFailed,
         "\\\\.\\DISPLAY1：没有应答，背光亮度留待下次恢复\n", 20},
    };
    for (const auto& c : cases) {
        SetUp();
        monitor().level = 20;
        c.setUp(monitor());
        addSecondDisplay({.level = 35});
        writeOriginalBacklight(key(0), 0, "60");

        const CommandReply reply = restoreWithoutProgram(false);

        EXPECT_EQ(reply.exitCode, c.exitCode) << c.what;
        EXPECT_NE(reply.text.find(c.line), std::string::npos) << c.what << ":\n" << reply.text;
        EXPECT_EQ(reply.text.find("DISPLAY2"), std::string::npos) << c.what << ": one never changed is not named";
        EXPECT_EQ(monitor().level, c.levelAfter) << c.what;
        EXPECT_TRUE(setsTo(1).empty()) << c.what;
    }
}

}  // namespace
