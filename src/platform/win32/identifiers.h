#pragma once
// Names and numbers by which the program's windows can be found from outside:
// shared by the Win32 layer and the end-to-end test driver.
#include "platform/controls.h"

inline constexpr wchar_t mainWindowClassName[] = L"ChenghuiScreenBrightnessWindow";
// The extra dimming's overlays, one per monitor.
inline constexpr wchar_t overlayWindowClassName[] = L"ChenghuiScreenBrightnessOverlay";
// The level panel (its title: the text it shows), and the windows that show
// each monitor's number (their title: the number, a blank and the device name).
inline constexpr wchar_t levelPanelClassName[] = L"ChenghuiScreenBrightnessLevel";
inline constexpr wchar_t identityWindowClassName[] = L"ChenghuiScreenBrightnessIdentity";

// Control identifiers: 100 + the control's place in the layout.
inline constexpr int firstControlId = 100;
constexpr int controlId(Control control) {
    return firstControlId + indexOf(control);
}
// Menu command identifiers: 200 + the item's place in the menu.
inline constexpr int firstMenuId = 200;

// The settings dialog's window class, and its control identifiers: 300 + the
// control's place in the dialog's layout.
inline constexpr wchar_t settingsDialogClassName[] = L"ChenghuiScreenBrightnessSettings";
inline constexpr int firstDialogControlId = 300;
// System-menu command identifiers: below 0xF000, the low four bits zero
// (Windows uses them); compare wParam & 0xFFF0 in WM_SYSCOMMAND.
inline constexpr unsigned firstSystemMenuId = 0x1000;
inline constexpr unsigned systemMenuIdStep = 0x10;

// The main window's one notification-area icon.
inline constexpr unsigned trayIconId = 1;

// The one instance per user session, and how a second start asks it to show itself.
inline constexpr wchar_t instanceMutexName[] = L"Local\\ChenghuiScreenBrightness.Instance";
inline constexpr wchar_t showRequestMessageName[] = L"ChenghuiScreenBrightness.ShowWindow";

// A command handed from another start to the running program (WM_COPYDATA), and
// the answer sent back to the sender's message-only window of this class.
inline constexpr unsigned long commandRecordTag = 0x4C434843;  // "CHCL"
inline constexpr unsigned long commandReplyTag = 0x41434843;   // "CHCA"
inline constexpr wchar_t commandReplyWindowClassName[] = L"ChenghuiScreenBrightness.CommandReply";
