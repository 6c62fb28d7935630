#pragma once
// What the backlight's unit tests share: commands handed to the running
// program, and two fixtures against simulated monitors: the backlight's own
// functions on a window built from the layout (BacklightRun), and the whole
// program at a time of day (BacklightProgram).
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backlight/backlights.h"
#include "command_line/record.h"
#include "integration/backlight_settings.h"
#include "shell/event_queue.h"
#include "shell/layout.h"
#include "shell/program.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

inline constexpr std::uint64_t second = 1000;
inline constexpr std::uint64_t minute = 60 * second;
inline constexpr std::uint64_t hour = 60 * minute;

// Another start hands the command over; the running program's answer.
inline std::optional<CommandReply> hand(const Command& command) {
    const std::optional<std::vector<std::uint8_t>> answer = commandArrives(encodeRequest(command));
    if (!answer) return std::nullopt;
    return decodeReply(*answer);
}

inline Command backlightCommand(std::int32_t number, std::int32_t percent) {
    return {CommandKind::backlight, {percent, 0, 0}, false, number, ""};
}

// One display with one monitor (level 50 of 100, answering at once); the
// window built from the layout, started on demand with the backlights in use.
class BacklightRun : public ::testing::Test {
protected:
    void SetUp() override {
        resetFake();
        fake.display(0).backlights.push_back({});
    }

    static FakeBacklight& monitor(std::size_t display = 0) { return fake.display(display).backlights.at(0); }
    static void addSecondDisplay() {
        fake.displays.push_back(secondDisplay(identityRamp()));
        fake.displays.back().backlights.push_back({});
    }
    static Backlights& backlights() { return programState().backlights; }
    static const std::string& key(std::size_t display = 0) { return fake.display(display).key; }
    static DisplayBacklight shown(std::size_t display = 0) { return backlightOf(backlights(), key(display)); }
    static std::string kept(std::size_t display = 0) { return readOriginalBacklight(key(display), 0); }

    // In use from the start, as a backlight key makes them.
    static void start() {
        fakeWindowFromLayout();
        onMainWindowCreated(programState());
        onMainWindowFirstShown(programState());
        onMainWindowWaitsForInput(programState());
        useBacklights(backlights());
    }
    static std::vector<FakeBacklightCall> callsTo(std::size_t display = 0) {
        return backlightCallsTo(fake.display(display).name, 0);
    }
    static std::vector<int> setsTo(std::size_t display = 0) {
        std::vector<int> levels;
        for (const FakeBacklightCall& call : callsTo(display)) {
            if (call.what == "set") levels.push_back(call.value);
        }
        return levels;
    }
};

// The program at noon with one display and one monitor; start() makes the
// window and lets the monitors be found and read.
class BacklightProgram : public ::testing::Test {
protected:
    void SetUp() override {
        resetFake();
        setLocalTime({2024, 6, 10, 12, 0, 0});
        fake.display(0).backlights.push_back({});
    }

    static FakeBacklight& monitor(std::size_t display = 0, std::size_t index = 0) {
        return fake.display(display).backlights.at(index);
    }
    static void addSecondDisplay(const FakeBacklight& backlight) {
        fake.displays.push_back(secondDisplay(identityRamp()));
        fake.displays.back().backlights.push_back(backlight);
    }
    static Backlights& backlights() { return programState().backlights; }
    static const std::string& key(std::size_t display = 0) { return fake.display(display).key; }
    static std::string keptOriginal(std::size_t display = 0, int index = 0) {
        return readOriginalBacklight(key(display), index);
    }
    static std::string keptByDay(std::size_t display = 0, int index = 0) {
        return readDayBacklight(key(display), index);
    }
    static std::vector<int> setsTo(std::size_t display = 0, int index = 0) {
        std::vector<int> levels;
        for (const FakeBacklightCall& call : backlightCallsTo(fake.display(display).name, index)) {
            if (call.what == "set") levels.push_back(call.value);
        }
        return levels;
    }
    // The window, with the monitors found and read.
    static void start() {
        loadMainWindow(mainWindowLayout, raiseEvent);
        advanceClock(0);
    }
    static void startAt(int h, int m) {
        setLocalTime({2024, 6, 10, h, m, 0});
        start();
    }
};
