/*
 * Turns a key combination into its text and back again. nameOfKey and keyOfName look through the
 * same ranges in the same order: letters and digits stand as themselves, then F1 to F24, the
 * number pad digits, and last the namedKeys table. keyText puts the modifiers first in the order
 * Ctrl, Shift, Alt. keyFromText strips modifier prefixes in any order before it names the key.
 * isUsableKey calls nameOfKey, so a combination is usable only if it could also be written back as
 * text.
 */
#include "keys/key_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "integration/settings.h"

namespace {

struct NamedKey {
    std::uint8_t key;  // a virtual key
    const char* name;
};

// The keys a hotkey box can hold, by the names keyboards print on them.
// Letters, digits and function keys are added by range below.
constexpr NamedKey namedKeys[] = {
    {0x13, "Pause"},     {0x20, "Space"},     {0x21, "Page Up"},      {0x22, "Page Down"}, {0x23, "End"},
    {0x24, "Home"},      {0x25, "Left"},      {0x26, "Up"},           {0x27, "Right"},     {0x28, "Down"},
    {0x2C, "Print Screen"}, {0x2D, "Insert"}, {0x2E, "Delete"},       {0x6A, "Num *"},     {0x6B, "Num +"},
    {0x6D, "Num -"},     {0x6E, "Num ."},     {0x6F, "Num /"},        {0x91, "Scroll Lock"}, {0xBA, ";"},
    {0xBB, "="},         {0xBC, ","},         {0xBD, "-"},            {0xBE, "."},         {0xBF, "/"},
    {0xC0, "`"},         {0xDB, "["},         {0xDC, "\\"},           {0xDD, "]"},         {0xDE, "'"},
};

constexpr int firstFunctionKey = 0x70, functionKeys = 24;  // F1..F24
constexpr int firstNumberPadKey = 0x60;                     // Num 0..Num 9

struct Modifier {
    int code;
    std::string_view name;
};
constexpr std::array<Modifier, 3> modifiers{{{modifierControl, "Ctrl"}, {modifierShift, "Shift"}, {modifierAlt, "Alt"}}};

// ASCII letters only, with no locale involved.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Only spaces and tabs count as blanks here.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string nameOfKey(int key) {
    // On Windows the virtual key codes of letters and digits are their uppercase ASCII codes, so
    // the character itself is the name.
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
    if (key >= firstFunctionKey && key < firstFunctionKey + functionKeys)
        return "F" + std::to_string(key - firstFunctionKey + 1);
    if (key >= firstNumberPadKey && key <= firstNumberPadKey + 9) return "Num " + std::to_string(key - firstNumberPadKey);
    for (const NamedKey& named : namedKeys) {
        if (named.key == key) return named.name;
    }
    // An empty name means an unknown key, and keyText then gives empty text for the whole
    // combination.
    return {};
}

int keyOfName(std::string_view name) {
    // A single letter in either case: "a" gives 'A', which is also its virtual key.
    if (name.size() == 1) {
        const char c = upper(name.front());
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    }
    for (int n = 0; n < functionKeys; ++n) {
        if (sameIgnoringCase(name, "F" + std::to_string(n + 1))) return firstFunctionKey + n;
    }
    for (int n = 0; n <= 9; ++n) {
        if (sameIgnoringCase(name, "Num " + std::to_string(n))) return firstNumberPadKey + n;
    }
    for (const NamedKey& named : namedKeys) {
        if (sameIgnoringCase(name, named.name)) return named.key;
    }
    // 0 stands for no key, and keyFromText takes it as failure.
    return 0;
}

}  // namespace

std::string keyText(const KeyCombination& combination) {
    const std::string key = nameOfKey(combination.key);
    if (key.empty()) return {};
    std::string text;
    for (const Modifier& modifier : modifiers) {
        if (combination.modifiers & modifier.code) text += std::string(modifier.name) + "+";
    }
    return text + key;
}

std::optional<KeyCombination> keyFromText(std::string_view text) {
    text = trimmed(text);
    // Blank text is a valid "none" with key 0, unlike unknown text, which gives nothing.
    if (text.empty()) return KeyCombination{};
    KeyCombination combination;
    // Modifiers first, each once; what follows the last '+' of them is the
    // key, which may hold a '+' of its own ("Num +").
    for (bool found = true; found;) {
        found = false;
        for (const Modifier& modifier : modifiers) {
            const std::size_t plus = text.find('+');
            if (plus == std::string_view::npos || !sameIgnoringCase(trimmed(text.substr(0, plus)), modifier.name))
                continue;
            // A modifier named twice, as in "Alt+Alt+F1", is refused rather than merged.
            if (combination.modifiers & modifier.code) return std::nullopt;
            combination.modifiers |= modifier.code;
            text = trimmed(text.substr(plus + 1));
            found = true;
        }
    }
    combination.key = keyOfName(text);
    if (combination.key == 0) return std::nullopt;
    return combination;
}

bool isUsableKey(const KeyCombination& combination) {
    // An empty name also rules out key 0, so "none" is never usable.
    return !nameOfKey(combination.key).empty() && (combination.modifiers & (modifierControl | modifierAlt)) != 0;
}
