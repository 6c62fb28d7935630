#pragma once
// Shared between the files of the Win32 layer; nothing outside it sees this.
#include <windows.h>

#include "shell/layout.h"

extern HWND mainWindow;

// Control identifiers: 100 + the control's place in the layout.
constexpr int firstControlId = 100;
constexpr int controlId(Control control) { return firstControlId + static_cast<int>(control); }
// Menu command identifiers: 200 + the item's place in the menu.
constexpr int firstMenuId = 200;

UINT windowDpi();
int scaled(int pixelsAt96, UINT dpi);

HWND controlWindow(Control control);
void createControls(HWND parent, UINT dpi);
void placeControls(UINT dpi);  // after a DPI change
// Handles what the controls report to the main window; false when the message is not theirs.
bool handleControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

void createMenu();
// Where the next popup menu opens, instead of the pointer.
void rememberMenuAnchor(int x, int y);
bool handleMenuCommand(WPARAM wParam);

// The tray icon's part of the window procedure.
bool handleTrayMessage(UINT message, WPARAM wParam, LPARAM lParam);
void removeTrayIconOf(HWND window);
