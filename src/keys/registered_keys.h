#pragma once
// The program's keys registered system-wide for the main window, each press
// raising the hotkey receiver's event with its id. A combination another
// program holds is skipped and remembered, so the dialog can say so beside
// it; the others keep working.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "keys/key_table.h"

struct RegisteredKeys {
    KeyTable keys{};                                  // each action's combination, key 0: none
    std::array<std::int32_t, keyActionCount> ids{};   // its registration; 0: not registered
    bool stepsOn = false;  // the brightness steps' keys are registered only while they are on
};

// Every action that has a key, the steps' only while they are on; each
// registration is made whatever the others gave.
void registerKeys(RegisteredKeys& registered, const KeyTable& keys, bool stepsOn);
// Every registration given back (the program is closing).
void unregisterKeys(RegisteredKeys& registered);

// The keys the settings dialog set, in force at once. An action whose
// combination changed lets go of its old one first (two actions may swap
// theirs); should another program hold a new one, every action keeps what it
// had and those actions are returned, nothing else changed. An unchanged key
// that is not registered (another program held it) is tried again; its
// failure changes nothing else.
std::vector<KeyAction> changeKeys(RegisteredKeys& registered, const KeyTable& keys, bool stepsOn);

// The action whose key has this id, if any.
std::optional<KeyAction> actionOfHotkey(const RegisteredKeys& registered, std::int32_t id);
// The action has a key it is meant to have registered, and another program holds it.
bool heldElsewhere(const RegisteredKeys& registered, KeyAction action);
