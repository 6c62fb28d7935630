#include "integration/settings.h"

#include <limits>

#include "platform/settings_file.h"

namespace {

std::string flagText(bool yes) {
    return yes ? "Yes" : "No";
}

}  // namespace

std::string settingsPath() {
    return runDirectory() + "\\Save.ini";
}

std::string readSetting(const std::string& section, const std::string& key) {
    return iniRead(settingsPath(), section, key);
}

std::int32_t readSettingInt(const std::string& section, const std::string& key) {
    return settingTextToInt(readSetting(section, key));
}

void writeSetting(const std::string& section, const std::string& key, const std::string& value) {
    iniWrite(settingsPath(), section, key, value);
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
        if (magnitude > highest + 1) magnitude = highest + 1;  // saturated: stop growing
    }
    std::int64_t value = negative ? -magnitude : magnitude;
    if (value < lowest) return static_cast<std::int32_t>(lowest);
    if (value > highest) return static_cast<std::int32_t>(highest);
    return static_cast<std::int32_t>(value);
}

bool readsAsYes(const std::string& text) {
    return text == "Yes";
}

StoredSettings readSettings() {
    StoredSettings stored;
    stored.savedRed = readSettingInt(colorValuesSection, "R");
    stored.savedGreen = readSettingInt(colorValuesSection, "G");
    stored.savedBlue = readSettingInt(colorValuesSection, "B");
    stored.startsWithSystem = readsAsYes(readSetting(automaticSection, automaticOperationKey));
    stored.loadsSavedColour = readsAsYes(readSetting(automaticSection, automaticallyLoadedKey));
    return stored;
}

void writeSavedColour(std::int32_t red, std::int32_t green, std::int32_t blue) {
    writeSetting(colorValuesSection, "R", std::to_string(red));
    writeSetting(colorValuesSection, "G", std::to_string(green));
    writeSetting(colorValuesSection, "B", std::to_string(blue));
}

void writeStartsWithSystem(bool yes) {
    writeSetting(automaticSection, automaticOperationKey, flagText(yes));
}

void writeLoadsSavedColour(bool yes) {
    writeSetting(automaticSection, automaticallyLoadedKey, flagText(yes));
}
