#pragma once
// The desktop-integration side of the seam: global hotkeys, start with the
// system, the desktop folder and shell shortcuts. Implemented over user32,
// advapi32, shell32 and ole32 in platform/win32; recorded by the fake in the
// native test build. Texts are UTF-8.
#include <string>

#include "platform/toolkit.h"

// Modifier codes of registerHotkey, combined by adding them.
inline constexpr int modifierControl = 1;
inline constexpr int modifierShift = 2;
inline constexpr int modifierAlt = 4;

// A key combination: the modifier codes above, added, and a virtual key; key 0 is none.
struct KeyCombination {
    int modifiers = 0;
    int key = 0;
    friend bool operator==(const KeyCombination&, const KeyCombination&) = default;
};

// Registers the key combination system-wide for the owner window; each press
// raises the hotkey receiver's hotkey event with the returned id. The ids of
// successful registrations differ from each other and are never 0; a failed
// registration returns 0, which no press ever delivers.
int registerHotkey(NativeHandle owner, int modifiers, int virtualKey);
// Gives a registration back: the combination is free for other programs again.
void unregisterHotkey(NativeHandle owner, int id);

// Start with the system: an entry of the given name that runs the executable.
bool registerAutoStart(const std::string& name, const std::string& executablePath);
void removeAutoStart(const std::string& name);

// The full path of the running executable.
std::string executablePath();
// The user's desktop folder; empty when it cannot be found.
std::string desktopFolderPath();
// Creates (or replaces) a shell link to the target with the description.
void createShortcut(const std::string& linkPath, const std::string& targetPath, const std::string& description);
