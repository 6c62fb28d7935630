#pragma once
// The window toolkit side of the seam: what the logic asks of the window that
// holds the main window's controls, and what the toolkit reports back.
// Implemented over user32/comctl32/shell32 in platform/win32, and by a
// recording fake in the native test build. Texts are UTF-8.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"

// What the toolkit reports.
enum class Event : std::uint8_t {
    created,           // main window
    firstFrameShown,   // main window: shown and drawn for the first time; start-up work that can wait comes now
    waitsForInput,     // main window: after the first frame, the first time nothing waits in its queue
    beingDestroyed,    // main window
    placementChanged,  // main window
    trayNotification,  // main window; argument: a TrayGesture
    positionChanged,   // slider
    click,             // button, checkbox, menu item
    hotkey,            // hotkey receiver; argument: the hotkey's id
    timer,             // main window; argument: the timer
    displaysChanged,   // main window: a display came, went or changed its mode
    displaysWoke,      // main window: resumed from sleep, or a display turned on
    sessionChanged,    // main window; argument: a SessionChange
    showRequested,     // main window: another start of the program asks it to come forward
    overlayDpiChanged,  // main window: a monitor under an overlay changed its scale
    commandReceived,   // main window: another start hands over a command (platform/command_line.h)
    timeChanged,       // main window: the clock or the time zone was set
    backlightAnswered,  // main window: monitors' backlights answered (platform/backlight.h)
    choiceChanged,     // dialog list: the user chose another entry
    foregroundChanged,  // main window: another window in front, or the one in front moved (platform/foreground.h)
};

enum class SourceKind : std::uint8_t { mainWindow, control, menuItem, dialogControl, systemMenuItem };

struct EventSource {
    SourceKind kind;
    int index;  // a Control, MenuItem, DialogControl or SystemMenuItem value; 0 for the main window
    friend bool operator==(const EventSource&, const EventSource&) = default;
};

inline constexpr EventSource mainWindowSource{SourceKind::mainWindow, 0};
constexpr EventSource sourceOf(Control control) {
    return {SourceKind::control, indexOf(control)};
}
constexpr EventSource sourceOf(MenuItem item) {
    return {SourceKind::menuItem, static_cast<int>(item)};
}

// Where the toolkit delivers each event, on its one thread.
using EventSink = void (*)(EventSource source, Event event, int argument);

// What happened to the user's session.
enum class SessionChange : int { locked, unlocked, disconnected, connected };

// Pointer gestures on the tray icon, as the toolkit reports them.
enum class TrayGesture : int { click = 1, doubleClick = 2, contextMenu = 3 };

enum class WindowState : std::uint8_t { normal, minimised };

enum class MessageBoxKind : std::uint8_t { information, warning, error };

using NativeHandle = std::uintptr_t;

int getSliderPosition(Control slider);
void setSliderPosition(Control slider, int position);  // raises no event
void setCaption(Control groupBox, const std::string& text);
void setTextColor(Control label, Colorref color);
void setEditText(Control editBox, const std::string& text);
bool getChecked(Control checkbox);
void setChecked(Control checkbox, bool checked);  // raises no click

// The main window.
bool getVisible();
void setVisible(bool visible);
WindowState getWindowState();
void setWindowState(WindowState state);
std::string getTitle();
std::vector<std::uint8_t> getIcon();  // the bytes of an ICO file, empty when none
void bringToFront();                  // the main window, in front of other programs' windows
NativeHandle nativeHandle();          // the main window
NativeHandle nativeHandle(Control control);

// Timers of the main window, by a small number the program chooses: each raises
// the timer event every interval until stopped; starting one that runs starts it
// afresh with the new interval.
void startTimer(int timer, unsigned milliseconds);
void stopTimer(int timer);

void popupMenu();  // the window's menu, for the main window; a choice raises the item's click
void messageBox(const std::string& text, MessageBoxKind kind, const std::string& title);  // modal, one OK button
void setTrayIcon(const std::vector<std::uint8_t>& icon, const std::string& tip);
void removeTrayIcon();

// Builds the window from the layout, raises created, shows it; every event of
// the window and its controls goes to the sink from then on.
void loadMainWindow(const WindowLayout& layout, EventSink sink);
void runMessageLoop();  // returns once the main window has been destroyed
void exitProgram(int code);
// Raises beingDestroyed while the controls can still be read: at once, or,
// while a menu is open, once it has closed (which this call brings about).
void destroyMainWindow();
