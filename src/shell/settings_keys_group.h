#pragma once
// The settings dialog's group 按键: each of the program's keys in a key box,
// and beside it what keeps it from working (another program holds it, or
// Save.ini held what could not be read and the default stands in); under it
// the boxes for the steps on the display under the pointer and the on-screen
// level.
#include <optional>

#include "keys/key_table.h"

struct ProgramState;
struct KeysInForce;

void fillKeysGroup(const ProgramState& state);
// The keys the boxes hold (a key pressed with no modifier empties its box);
// none when one lacks Ctrl or Alt, or two actions share one: the fault line
// says which, and the box gets the focus.
std::optional<KeyTable> readKeysGroup();
// The keys in force at once, the steps' only while they are on. False when
// another program holds a new one: said beside it, and every key stays as it was.
bool putKeysInForce(KeysInForce& keys, const KeyTable& table, bool stepsOn);
