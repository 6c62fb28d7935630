#pragma once
// What a change made by a key, a command or the schedule did to the screen,
// as the level panel says it: in words, and with a bar where it set a level.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/displays.h"
#include "platform/on_screen.h"

enum class LevelKind : std::uint8_t {
    normal, night, game,      // a preset
    nightBegins, dayBegins,   // a boundary of the schedule
    brightness,               // value: the brightness, -100..100
    colour,                   // channels: red, green, blue
    savedColour,              // the saved colour loaded
    temperature,              // value: K
    dimming,                  // value: the extra dimming, per cent
    correction,               // value: the display's brightness correction
    leftAlone,                // value: 1 left alone, 0 taken back
    backlight,                // value: per cent; display 0: every monitor that has one
    noBacklight,              // nothing to set there; value 1: still being looked for
    pause,                    // value: minutes; 0: the pause ended
    schedule,                 // value: 1 switched on, 0 off
};

struct LevelChange {
    LevelChange(LevelKind kind = LevelKind::normal, int value = 0) : kind(kind), value(value) {}
    LevelKind kind = LevelKind::normal;
    int value = 0;
    std::array<int, 3> channels{};
    int display = 0;  // the number of the display the change concerns; 0: none in particular
    std::optional<ScreenRect> monitor;  // that display's monitor: the panel shows there
};

struct LevelPanelText {
    std::string text;
    int bar = noBar;  // thousandths
    friend bool operator==(const LevelPanelText&, const LevelPanelText&) = default;
};
LevelPanelText levelPanelText(const LevelChange& change);

// The change as said of this display: with its number, on its own monitor.
LevelChange concerning(const DisplaySet& displays, const Display& display, LevelChange change);
