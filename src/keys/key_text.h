#pragma once
// A key combination as a user reads and writes it, in Save.ini and in the
// dialog's notes: the modifiers in the order Ctrl, Shift, Alt, then the key,
// joined by '+' ("Alt+F10", "Ctrl+Shift+Page Down"). Empty text is no key.
#include <optional>
#include <string>
#include <string_view>

#include "platform/system.h"

// The text of a combination; empty for none (key 0) and for a key with no name here.
std::string keyText(const KeyCombination& combination);
// The combination a text names, in any case and with blanks around the key's
// name; empty text is none. Nothing for a text that names no key this
// program knows, or names a modifier twice.
std::optional<KeyCombination> keyFromText(std::string_view text);
// A combination the program may take for itself: a key it can name, with Ctrl
// or Alt, so that no key is taken from the typing of other programs.
bool isUsableKey(const KeyCombination& combination);
