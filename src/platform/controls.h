#pragma once
// The main window's parts as the program and the toolkit both speak of them:
// each control and menu item by what it is for, and the row type of the layout
// table that says where each one sits. Plain data, no logic.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Every control, in the window's order from top to bottom.
enum class Control : std::uint8_t {
    brightnessGroup, darkMarker, brightnessSlider, brightMarker,
    colourGroup, redLabel, redSlider, greenLabel, greenSlider, blueLabel, blueSlider,
    modeGroup, normalButton, nightButton, gameButton, loadColourButton,
    savedColourLabel, savedColourBox, saveColourButton, clearColourButton,
    autoStartBox, autoLoadBox, helpButton, hotkeyReceiver,
};
inline constexpr int controlCount = 24;

// The same names as text, for logs and test messages.
inline constexpr std::array<std::string_view, controlCount> controlNames{
    "brightnessGroup", "darkMarker", "brightnessSlider", "brightMarker",
    "colourGroup", "redLabel", "redSlider", "greenLabel", "greenSlider", "blueLabel", "blueSlider",
    "modeGroup", "normalButton", "nightButton", "gameButton", "loadColourButton",
    "savedColourLabel", "savedColourBox", "saveColourButton", "clearColourButton",
    "autoStartBox", "autoLoadBox", "helpButton", "hotkeyReceiver",
};

constexpr int indexOf(Control control) {
    return static_cast<int>(control);
}
constexpr std::string_view nameOf(Control control) {
    return controlNames[static_cast<std::size_t>(indexOf(control))];
}

// The items of the one menu, which pops up from the tray.
enum class MenuItem : std::uint8_t { show, exit };

enum class ControlKind : std::uint8_t { groupBox, label, slider, button, checkbox, editBox };

using Colorref = std::uint32_t;  // 0x00BBGGRR
inline constexpr Colorref black = 0;
inline constexpr Colorref red = 255;

struct SliderSettings {
    int minimum, maximum, position, pageStep, lineStep;
};

// One row of the layout table. Positions and sizes are pixels at 96 DPI, in the
// parent, as drawn; layoutName is the control's name in the window's drawing.
struct ControlLayout {
    Control control;
    const char* layoutName;
    ControlKind kind;
    std::optional<Control> parent;  // none: the window itself
    int x, y, width, height;
    const char* text;
    Colorref textColor;
    SliderSettings slider;  // sliders only
};

struct MainWindowSettings {
    const char* title;
    int left, top;
    int outerWidth, outerHeight;
};

struct MenuItemLayout {
    MenuItem item;
    const char* text;
};

struct ClientPlace {
    int x, y;
};

// The whole window as data: what the toolkit builds it from.
struct WindowLayout {
    MainWindowSettings window;
    std::span<const ControlLayout> controls;  // one row per Control, in its order
    const char* menuTitle;
    std::span<const MenuItemLayout> menu;

    const ControlLayout& of(Control control) const { return controls[static_cast<std::size_t>(indexOf(control))]; }

    // Where a control sits in the window's client area: its place plus its parents'.
    ClientPlace clientPlace(Control control) const {
        const ControlLayout& row = of(control);
        ClientPlace place{row.x, row.y};
        for (std::optional<Control> parent = row.parent; parent; parent = of(*parent).parent) {
            place.x += of(*parent).x;
            place.y += of(*parent).y;
        }
        return place;
    }
};
