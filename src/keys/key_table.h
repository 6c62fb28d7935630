#pragma once
// The program's global keys, one per action: what each does, its name in
// Save.ini's [Hotkeys], its key by default, what the file holds, and the
// check that no two actions share one combination. The presets keep Alt+F9,
// Alt+F10 and Alt+F11 and the brightness steps Alt+Page Up and Alt+Page Down
// by default; the other actions have no key until the user gives them one.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/system.h"

enum class KeyAction : std::uint8_t {
    normal, night, game,
    brighter, darker,            // the brightness steps: registered only while they are switched on
    warmer, cooler,              // the colour temperature by warmthStep, as --temperature
    backlightUp, backlightDown,  // the monitors' own backlight by backlightStep
    pause,                       // as the system menu's 暂停一小时 (or 继续)
    showWindow,                  // as the tray menu's 显示
};
inline constexpr int keyActionCount = 11;

inline constexpr int warmthStep = 500;   // K
inline constexpr int backlightStep = 10;  // per cent

struct KeyActionRow {
    KeyAction action;
    const char* storedName;  // the key of [Hotkeys]
    const char* title;       // as the dialog and its notes name it
    KeyCombination byDefault;  // key 0: none
};

constexpr std::size_t indexOf(KeyAction action) {
    return static_cast<std::size_t>(action);
}

// One row per action, in the order of KeyAction. Page Up is up, so brighter,
// as global brightness keys go; on a focused slider it moves the other way,
// toward the dark end.
inline constexpr std::array<KeyActionRow, keyActionCount> keyActions{{
    {KeyAction::normal, "Normal", "正常模式", {modifierAlt, 0x78}},           // F9
    {KeyAction::night, "Night", "夜间模式", {modifierAlt, 0x79}},             // F10
    {KeyAction::game, "Game", "游戏模式", {modifierAlt, 0x7A}},               // F11
    {KeyAction::brighter, "Brighter", "调亮", {modifierAlt, 0x21}},           // Page Up
    {KeyAction::darker, "Darker", "调暗", {modifierAlt, 0x22}},               // Page Down
    {KeyAction::warmer, "Warmer", "色温调暖 500 K", {}},
    {KeyAction::cooler, "Cooler", "色温调冷 500 K", {}},
    {KeyAction::backlightUp, "Backlight up", "背光调高 10%", {}},
    {KeyAction::backlightDown, "Backlight down", "背光调低 10%", {}},
    {KeyAction::pause, "Pause", "暂停一小时", {}},
    {KeyAction::showWindow, "Show window", "显示窗口", {}},
}};

constexpr const KeyActionRow& rowOf(KeyAction action) {
    return keyActions[indexOf(action)];
}

// Each action's combination, by KeyAction; key 0: none.
using KeyTable = std::array<KeyCombination, keyActionCount>;
KeyTable defaultKeys();

// What [Hotkeys] holds: a missing entry is the action's default, an empty one
// no key; one that cannot be read (no key this program can name, no Ctrl or
// Alt, a modifier twice) is the default too, and is named.
struct StoredKeys {
    KeyTable keys;
    std::vector<KeyAction> unreadable;
};
StoredKeys readStoredKeys();
// Every action's entry, each tried whatever the others gave; whether all reached the file.
bool storeKeys(const KeyTable& keys);

// Two actions set to one combination: the first such pair in the table's order.
struct KeyClash {
    KeyAction first;
    KeyAction second;
};
std::optional<KeyClash> firstClash(const KeyTable& keys);
