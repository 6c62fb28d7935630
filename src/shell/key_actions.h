#pragma once
// What each of the program's keys does (keys/key_table.h), and what the level
// panel says of it. A key that sets the screen is the user's change by hand,
// as a click is: the schedule leaves the screen to them until its next
// boundary, and a pause ends. The brightness steps act on every display, or,
// when the user asks for it, on the display under the pointer only: its
// backlight where one answers, else its brightness correction.
#include <cstdint>
#include <string>
#include <vector>

#include "keys/registered_keys.h"

struct ProgramState;

// What a step on the display under the pointer adds to its correction.
inline constexpr int correctionStep = 5;

// A backlight level a key asked of a display: the next press steps on from
// it, while no one else has asked one since (the monitor may still be on its
// way there).
struct SteppedBacklight {
    std::string key;
    int percent = 0;
    std::uint64_t change = 0;  // the display's lastChange once it was asked
};

struct KeysInForce {
    RegisteredKeys registered;
    // What [Hotkeys] held that could not be read: the dialog says so until OK stores the keys.
    std::vector<KeyAction> unreadable;
    bool stepsUnderPointer = false;
    std::vector<SteppedBacklight> stepped;
};

// At start: the keys as [Hotkeys] holds them, registered.
void startKeys(KeysInForce& keys);
// A key in force can step a backlight (a backlight key, or the brightness
// steps on the display under the pointer): its monitors are wanted before the
// first press, which otherwise would find them still being looked for.
bool keysUseBacklights(const KeysInForce& keys);
void onHotkey(ProgramState& state, int id);
