#pragma once
// The window toolkit side of the seam: what the logic asks of the window that
// holds the main window's controls. Implemented over user32/comctl32/shell32
// in platform/win32, and by a recording fake in the native test build.
// Texts are UTF-8.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/layout.h"

using NativeHandle = std::uintptr_t;

inline constexpr int windowStateNormal = 0;
inline constexpr int windowStateMinimised = 2;

inline constexpr int messageBoxInformation = 64;
inline constexpr int messageBoxError = 16;

int getSliderPosition(Control slider);
void setSliderPosition(Control slider, int position);  // raises no event
void setCaption(Control groupBox, const std::string& text);
void setTextColor(Control label, Colorref color);
void setEditText(Control editBox, const std::string& text);
int getChecked(Control checkbox);                 // 1 ticked, 0 clear
void setChecked(Control checkbox, int checked);   // raises no click

// The main window.
int getVisible();
void setVisible(int visible);
int getWindowState();
void setWindowState(int state);
std::string getTitle();
std::vector<std::uint8_t> getIcon();  // the bytes of an ICO file, empty when none
NativeHandle nativeHandle();          // the main window
NativeHandle nativeHandle(Control control);

void popupMenu();  // the menu "启动", for the main window; a choice raises the item's click
void messageBox(const std::string& text, int flags, const std::string& title);  // modal, one OK button
void setTrayIcon(const std::vector<std::uint8_t>& icon, const std::string& tip);
void removeTrayIcon();

void loadMainWindow();   // builds the window from the layout, raises created, shows it
void runMessageLoop();   // returns once the main window has been destroyed
void atProgramEnd(void (*routine)());
void exitProgram(int code);
void destroyMainWindow();  // raises beingDestroyed while the controls can still be read
