/*
 * Reads and writes Save.ini in the run directory, one key per call, building the path anew each
 * time. It turns the stored texts into numbers and flags. Numbers follow settingTextToInt. Flags
 * read as on only for the exact text Yes, except the on-screen level, which is on unless the text
 * is exactly No.
 */
#include "integration/settings.h"

#include <algorithm>
#include <limits>

#include "platform/settings_file.h"

namespace {

std::string flagText(bool yes) {
    return yes ? "Yes" : "No";
}

}  // namespace

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // Only ASCII letters fold to upper case. Every other byte, including those of multibyte text,
    // must match exactly.
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return upper(x) == upper(y); });
}

std::string settingsPath() {
    return runDirectory() + "\\Save.ini";
}

std::string readSetting(const std::string& section, const std::string& key) {
    return iniRead(settingsPath(), section, key);
}

std::int32_t readSettingInt(const std::string& section, const std::string& key) {
    return settingTextToInt(readSetting(section, key));
}

bool writeSetting(const std::string& section, const std::string& key, const std::string& value) {
    return iniWrite(settingsPath(), section, key, value);
}

std::int32_t settingTextToInt(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        magnitude = magnitude * 10 + (text[at] - '0');
        // The cap is 2147483648, one past the int32 maximum. The int64 never overflows, and
        // "-2147483648" still reads exactly.
        if (magnitude > highest + 1) magnitude = highest + 1;  // saturated: stop growing
    }
    std::int64_t value = negative ? -magnitude : magnitude;
    // "-99999999999" gives the lowest int32 and "99999999999" the highest.
    if (value < lowest) return static_cast<std::int32_t>(lowest);
    if (value > highest) return static_cast<std::int32_t>(highest);
    return static_cast<std::int32_t>(value);
}

bool readsAsYes(const std::string& text) {
    // The match is exact, so "yes" or "Yes " reads as no.
    return text == "Yes";
}

StoredSettings readSettings() {
    StoredSettings stored;
    // Missing or non-numeric text reads as 0 under settingTextToInt.
    stored.savedRed = readSettingInt(colorValuesSection, "R");
    stored.savedGreen = readSettingInt(colorValuesSection, "G");
    stored.savedBlue = readSettingInt(colorValuesSection, "B");
    stored.startsWithSystem = readsAsYes(readSetting(automaticSection, automaticOperationKey));
    stored.loadsSavedColour = readsAsYes(readSetting(automaticSection, automaticallyLoadedKey));
    return stored;
}

bool writeSavedColour(std::int32_t red, std::int32_t green, std::int32_t blue) {
    // All three writes run before their results are combined.
    const bool redWritten = writeSetting(colorValuesSection, "R", std::to_string(red));
    const bool greenWritten = writeSetting(colorValuesSection, "G", std::to_string(green));
    const bool blueWritten = writeSetting(colorValuesSection, "B", std::to_string(blue));
    return redWritten && greenWritten && blueWritten;
}

bool writeStartsWithSystem(bool yes) {
    return writeSetting(automaticSection, automaticOperationKey, flagText(yes));
}

bool writeLoadsSavedColour(bool yes) {
    return writeSetting(automaticSection, automaticallyLoadedKey, flagText(yes));
}

std::int32_t readExtraDimmingLevel() {
    return readSettingInt(extraDimmingSection, extraDimmingLevelKey);
}

bool writeExtraDimmingLevel(std::int32_t level) {
    return writeSetting(extraDimmingSection, extraDimmingLevelKey, std::to_string(level));
}

bool readBrightnessStepsByHotkey() {
    return readsAsYes(readSetting(hotkeysSection, brightnessStepsKey));
}

bool writeBrightnessStepsByHotkey(bool on) {
    return writeSetting(hotkeysSection, brightnessStepsKey, flagText(on));
}

bool readStepsUnderPointer() {
    return readsAsYes(readSetting(hotkeysSection, pointerStepsKey));
}

bool writeStepsUnderPointer(bool on) {
    return writeSetting(hotkeysSection, pointerStepsKey, flagText(on));
}

bool readOnScreenLevel() {
    // This is the one flag that defaults to on: a missing key or any text but exactly No reads as
    // on.
    return readSetting(interfaceSection, onScreenLevelKey) != "No";
}

bool writeOnScreenLevel(bool on) {
    return writeSetting(interfaceSection, onScreenLevelKey, flagText(on));
}
