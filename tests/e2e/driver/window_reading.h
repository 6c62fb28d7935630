#pragma once
// What the program's windows show, read from outside its process.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"

// A control of the program's main window, by what it is for.
HWND controlAt(HWND mainWindow, Control control);
std::wstring windowText(HWND window);
// Every monitor as the system enumerates it now.
std::vector<MONITORINFO> monitorInfos();
// Whether the upper window lies above the lower one in the desktop's z-order.
bool liesAbove(HWND upper, HWND lower);
std::wstring className(HWND window);
// A control's rectangle in its top-level window's client coordinates.
RECT clientRect(HWND control);
int sliderPosition(HWND trackbar);
bool ticked(HWND checkbox);

// A rectangle that a control hands back through a pointer (TBM_GETTHUMBRECT, ...):
// the pointer has to lie in the control's own process.
RECT remoteRect(HWND control, UINT message);

enum class TextColour { red, black, none };
// The colour a label's text shows on the screen.
TextColour textColourOnScreen(HWND label);

// A message box owned by the given window, once it shows; nullptr after a timeout.
// A shown window of the class that the owner owns (a box, a dialog); nullptr when none.
HWND shownOwnedWindow(HWND owner, const wchar_t* windowClass);
HWND waitForMessageBox(HWND owner, DWORD milliseconds = 5000);

// The settings dialog the owner owns, once it shows (shown) or has gone (not
// shown); what is there when the time is up.
HWND waitForSettingsDialog(HWND owner, bool shown, DWORD milliseconds = 5000);
HWND dialogItem(HWND dialog, DialogControl control);
// Whether the control has the keyboard focus in its thread; a choice box's own
// edit field counts as the box.
bool hasFocus(HWND control);
std::wstring messageBoxText(HWND box);
// The standard icon the box shows, as IDI_INFORMATION / IDI_ERROR / ..., or nullptr.
const wchar_t* messageBoxIcon(HWND box);
void dismissMessageBox(HWND box);

// Whether the window has its tray icon: the shell only modifies an icon it holds.
bool trayIconPresent(HWND window);
// The popup menu on screen, once it shows; nullptr after a timeout.
HWND waitForPopupMenu(DWORD milliseconds = 5000);
