// The monitors are looked for only once something uses their backlight: a
// plain start reaches no monitor (and so starts no worker for one); the
// settings dialog, a command or a key does, and a setting that will use them
// (the night's level, a backlight key, steps under the pointer, a level kept
// from an earlier run) has them looked for at start.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "integration/backlight_settings.h"
#include "integration/schedule_settings.h"
#include "integration/settings.h"
#include "platform/system.h"
#include "tests/unit/backlight_fixtures.h"

namespace {

// A start as the program makes it, with nothing of the fixture's own use.
void startAlone() {
    loadMainWindow(mainWindowLayout, raiseEvent);
    advanceClock(backlightAnswerMilliseconds);
}

std::size_t callsToFirstMonitor() {
    return backlightCallsTo(fake.display(0).name, 0).size();
}

void writeSaveIni(const std::string& text) {
    std::ofstream(fake.runDirectory + "/Save.ini", std::ios::binary) << text;
}

TEST_F(BacklightProgram, APlainStartReachesNoMonitorAndTheFirstUseLooksForThem) {
    struct Case {
        const char* name;
        std::function<void()> use;
    };
    const Case cases[] = {
        {"the settings dialog", [] { userChoosesSystemMenuItem(SystemMenuItem::settings); }},
        {"--backlight", [] { hand(backlightCommand(1, 30)); }},
        {"--status", [] { hand({CommandKind::status}); }},
        {"a level asked", [] { askBacklight(programState().backlights, fake.display(0).key, 30); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        startAlone();
        ASSERT_EQ(callsToFirstMonitor(), 0u) << "nothing uses the backlight yet";
        EXPECT_EQ(backlightOf(backlights(), key()).status, BacklightStatus::looking);

        c.use();
        advanceClock(backlightAnswerMilliseconds);
        EXPECT_GT(callsToFirstMonitor(), 0u);
        EXPECT_NE(backlightOf(backlights(), key()).status, BacklightStatus::looking);
        // A display change looks for them again at once: they are in use now.
        const std::size_t before = callsToFirstMonitor();
        raiseEvent(mainWindowSource, Event::displaysChanged);
        advanceClock(backlightAnswerMilliseconds);
        EXPECT_GT(callsToFirstMonitor(), before);
    }
}

// A command handed to the running program answers with what the monitors
// said, not that they are being looked for.
TEST_F(BacklightProgram, ACommandThatFirstUsesThemAnswersWithWhatTheMonitorsSaid) {
    monitor().level = 64;
    monitor().latency = 300;
    startAlone();
    std::optional<CommandReply> reply = hand({CommandKind::status});
    ASSERT_TRUE(reply);
    EXPECT_NE(reply->text.find("backlight=64"), std::string::npos) << reply->text;

    // Another display, looked for by --backlight's own use: a monitor
    // without DDC/CI fails with its reason at once, and --status right after
    // a first use waits for that use's answers as well.
    SetUp();
    addSecondDisplay({.level = 60, .latency = 300});
    monitor().reachable = false;
    startAlone();
    reply = hand(backlightCommand(1, 30));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->exitCode, exitFailed) << reply->text;
    EXPECT_NE(reply->text.find("它不支持 DDC/CI"), std::string::npos) << reply->text;
    askBacklight(backlights(), key(1), 40);  // looked for already; its read still on its way
    reply = hand({CommandKind::status});
    ASSERT_TRUE(reply);
    EXPECT_NE(reply->text.find("number=2 correction=0 left-alone=no backlight=60"), std::string::npos) << reply->text;
}

// A level kept from an earlier run is what Normal puts back, though nothing
// else of this run used the backlights; one for a display not attached, or
// one that is no number, does not have them looked for.
TEST_F(BacklightProgram, ALevelKeptFromAKilledRunIsPutBackByNormal) {
    monitor().level = 25;
    writeOriginalBacklight(key(), 0, "60");
    startAlone();
    restoreBacklights(backlights());
    advanceClock(1000);
    EXPECT_EQ(monitor().level, 60);
    EXPECT_EQ(keptOriginal(), "");

    for (const auto& [displayKey, level] : {std::pair<std::string, const char*>{"another display", "60"},
                                           {"", "abc"}}) {
        SetUp();
        writeOriginalBacklight(displayKey.empty() ? key() : displayKey, 0, level);
        startAlone();
        EXPECT_EQ(callsToFirstMonitor(), 0u) << level;
    }
}

TEST_F(BacklightProgram, WhatWillUseTheBacklightHasTheMonitorsLookedForAtStart) {
    struct Case {
        const char* name;
        std::function<void()> store;
        int hour;
        bool looked;
    };
    const Case cases[] = {
        {"nothing, by day", [] {}, 12, false},
        {"the night's level, by day", [] { writeStoredSchedule({"Yes", "22:00", "06:00", "", "", "20", "", "", "30"}); }, 12, false},
        {"the night's level, at night", [] { writeStoredSchedule({"Yes", "22:00", "06:00", "", "", "20", "", "", "30"}); }, 23, true},
        {"a night without a level", [] { writeStoredSchedule({"Yes", "22:00", "06:00", "", "", "20", "", "", ""}); }, 23, false},
        {"a backlight key", [] { writeSaveIni("[Hotkeys]\r\nBacklight up=Ctrl+Alt+Up\r\n"); }, 12, true},
        {"steps under the pointer", [] { writeSaveIni("[Hotkeys]\r\nBrightness steps=Yes\r\nSteps act on the display under the pointer=Yes\r\n"); }, 12, true},
        {"steps under the pointer, steps off", [] { writeSaveIni("[Hotkeys]\r\nSteps act on the display under the pointer=Yes\r\n"); }, 12, false},
        {"a level kept from a killed run", [] { writeSaveIni("[Original backlight]\r\n" + fake.display(0).key + " 0=70\r\n"); }, 12, true},
        {"a level kept by day from a killed night", [] { writeSaveIni("[Backlight by day]\r\n" + fake.display(0).key + " 0=70\r\n"); }, 12, true},
        {"kept levels cleared", [] { writeSaveIni("[Original backlight]\r\n" + fake.display(0).key + " 0=\r\n"); }, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        setLocalTime({2024, 6, 10, c.hour, 0, 0});
        c.store();
        startAlone();
        EXPECT_EQ(callsToFirstMonitor() > 0, c.looked);
    }
}

}  // namespace
