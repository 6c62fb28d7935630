#pragma once
// The settings dialog and the main window's system-menu items, as the program
// and the toolkit both speak of them, and what the logic asks of them.
// Implemented over user32 in platform/win32 (the dialog in dialog.cpp, the
// system menu's items with the window's other menu in menu.cpp), and by the
// fake in the native test build. Texts are UTF-8.
//
// The dialog is modal for the user: the main window takes no input while it
// shows. But opening it returns at once, and what happens in it arrives as
// events like any other, so timers, hotkeys and its own controls are handled
// while it is open.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/system.h"
#include "platform/toolkit.h"

// Every control of the settings dialog, in its order (the Tab order).
enum class DialogControl : std::uint8_t {
    scheduleGroup, scheduleEnabledBox,
    nightStartsLabel, nightStartsBox, normalReturnsLabel, normalReturnsBox,
    latitudeLabel, latitudeBox, longitudeLabel, longitudeBox, positionNote,
    fadeMinutesLabel, fadeMinutesBox, fadeMinutesNote,
    nightDimmingLabel, nightDimmingBox, nightDimmingNote,
    nightTemperatureLabel, nightTemperatureBox, nightTemperatureNote, warmingLimitNote,
    nightBacklightLabel, nightBacklightBox, nightBacklightNote,
    dimmingGroup, dimmingLabel, dimmingSlider, dimmingValue,
    displayGroup, displayLabel, displayChoice, correctionLabel, correctionSlider, correctionValue, leftAloneBox,
    identifyButton, backlightLabel, backlightSlider, backlightValue, backlightReason,
    brightnessStepsBox,
    pauseGroup, pauseFullScreenBox, pauseProgramsLabel, pauseProgramsBox, pauseProgramsNote,
    // The program's keys: for each action, in the order of keys/key_table.h, its name, its box and a note.
    keysGroup,
    normalKeyLabel, normalKeyBox, normalKeyNote,
    nightKeyLabel, nightKeyBox, nightKeyNote,
    gameKeyLabel, gameKeyBox, gameKeyNote,
    brighterKeyLabel, brighterKeyBox, brighterKeyNote,
    darkerKeyLabel, darkerKeyBox, darkerKeyNote,
    warmerKeyLabel, warmerKeyBox, warmerKeyNote,
    coolerKeyLabel, coolerKeyBox, coolerKeyNote,
    backlightUpKeyLabel, backlightUpKeyBox, backlightUpKeyNote,
    backlightDownKeyLabel, backlightDownKeyBox, backlightDownKeyNote,
    pauseKeyLabel, pauseKeyBox, pauseKeyNote,
    showWindowKeyLabel, showWindowKeyBox, showWindowKeyNote,
    stepsUnderPointerBox, onScreenLevelBox,
    faultText, okButton, cancelButton,
};
inline constexpr int dialogControlCount = 85;

constexpr int indexOf(DialogControl control) {
    return static_cast<int>(control);
}
constexpr EventSource sourceOf(DialogControl control) {
    return {SourceKind::dialogControl, indexOf(control)};
}

// An editable text with a list to pick from is a choiceBox; a list that only
// offers its entries, filled while the dialog shows, is a listChoice.
// A keyBox takes a key combination as the user presses it.
enum class DialogControlKind : std::uint8_t { groupBox, label, checkbox, editBox, choiceBox, listChoice, slider, button, keyBox };

// One row of a dialog's layout: pixels at 96 DPI in the dialog's client area
// (two bytes each: the table is some 80 rows).
struct DialogControlLayout {
    DialogControl control;
    DialogControlKind kind;
    std::int16_t x, y, width, height;
    const char* text;                   // a '&' marks the mnemonic of labels, boxes and buttons
    Colorref textColor;
    std::span<const char* const> choices;  // a choiceBox's list
    SliderSettings slider;              // sliders only
};

struct DialogLayout {
    const char* title;
    int clientWidth, clientHeight;
    std::span<const DialogControlLayout> controls;  // one row per control, in its order
    DialogControl acceptButton;  // Enter clicks it
    DialogControl cancelButton;  // Escape and the close box click it

    const DialogControlLayout& of(DialogControl control) const {
        return controls[static_cast<std::size_t>(indexOf(control))];
    }
};

// Shows the dialog over the main window, which takes no input until it closes.
// Its buttons and checkboxes raise click, its sliders positionChanged, its
// lists choiceChanged.
void openDialog(const DialogLayout& layout);
void closeDialog();
bool dialogShown();

std::string getDialogText(DialogControl control);
void setDialogText(DialogControl control, const std::string& text);
bool getDialogChecked(DialogControl checkbox);
void setDialogChecked(DialogControl checkbox, bool checked);  // raises no click
int getDialogSliderPosition(DialogControl slider);
void setDialogSliderPosition(DialogControl slider, int position);  // raises no event
// A slider for a value not known shows no thumb at all: no position that
// would read as a value. Shown again with its position.
void setDialogSliderThumbShown(DialogControl slider, bool shown);
// A list's entries, the first of them chosen; raises no event.
void setDialogChoices(DialogControl list, const std::vector<std::string>& entries);
int getDialogChoice(DialogControl list);  // the chosen entry's place, -1 for none
// A key box's combination; key 0: none.
KeyCombination getDialogKey(DialogControl box);
void setDialogKey(DialogControl box, const KeyCombination& combination);
// A control that is not enabled shows greyed and takes no input.
void setDialogEnabled(DialogControl control, bool enabled);
// Moves the keyboard focus to the control and selects its text.
void focusDialogControl(DialogControl control);

// Items the main window's system menu gets, above its close item.
enum class SystemMenuItem : std::uint8_t { settings, pause };
constexpr EventSource sourceOf(SystemMenuItem item) {
    return {SourceKind::systemMenuItem, static_cast<int>(item)};
}
struct SystemMenuItemLayout {
    SystemMenuItem item;
    const char* text;
};
// Choosing one raises its click.
void addSystemMenuItems(std::span<const SystemMenuItemLayout> items);
// An item that says what it does now; nothing before the items are added.
void setSystemMenuItemText(SystemMenuItem item, const std::string& text);
