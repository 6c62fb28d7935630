#pragma once
// Shared between the files of the Win32 layer; nothing outside it sees this.
// The main window (window.cpp) and the parts of it its procedure hands
// messages to (controls, menus, tray, command records) call each other through
// here; the settings dialog (dialog.cpp) and the overlays only use what is
// here, and nothing here calls them.
#include <windows.h>

#include "platform/toolkit.h"

extern HWND mainWindow;
extern const WindowLayout* windowLayout;  // what the main window was built from

// Posted to the main window when the backlight's workers have answers waiting
// (platform/win32/backlight.cpp); the tray's callback is WM_APP + 1.
inline constexpr UINT backlightAnswersMessage = WM_APP + 2;
// Posted by the main window to itself once it is shown and drawn for the first time.
inline constexpr UINT firstFrameShownMessage = WM_APP + 3;
// Posted by the main window to itself when it is to go while a menu is open.
inline constexpr UINT closeAfterMenuMessage = WM_APP + 4;

// Hands an event to the program's sink.
void report(EventSource source, Event event, int argument = 0);

UINT windowDpi();
int scaled(int pixelsAt96, UINT dpi);

// The system's message font at the DPI, at least legible for Chinese glyphs;
// at a share of that size (per cent) and another weight (0: its own).
HFONT createUiFont(UINT dpi, int percent = 100, LONG weight = 0);

HWND controlWindow(Control control);
void createControls(HWND parent, UINT dpi);
void placeControls(UINT dpi);  // after a DPI change
// Handles what the controls report to the main window; false when the message is not theirs.
bool handleControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

void createMenu();
// Where the next popup menu opens, instead of the pointer.
void rememberMenuAnchor(int x, int y);
// The tray menu's items (WM_COMMAND) and the items added to the system menu
// (WM_SYSCOMMAND); false when the message is not theirs.
bool handleMenuCommand(WPARAM wParam);
bool handleSystemMenuCommand(WPARAM wParam);

// The tray icon's part of the window procedure.
bool handleTrayMessage(UINT message, WPARAM wParam, LPARAM lParam);
void removeTrayIconOf(HWND window);
// The message a restarted shell sends to every top-level window.
UINT taskbarCreatedMessage();

// One of this process's windows came to the front (WM_ACTIVATEAPP): the
// window events that follow the foreground skip this process.
void reportOwnWindowInFront();

// A command record handed to the main window (WM_COPYDATA); TRUE once the
// program took it, FALSE when it was not ours or the program was busy.
LRESULT receiveCommandRecord(WPARAM wParam, LPARAM lParam);
