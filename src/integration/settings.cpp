#include "integration/settings.h"

#include <limits>

#include "controller/adjustment.h"
#include "controller/saved_color.h"
#include "platform/settings_file.h"
#include "platform/toolkit.h"

namespace {

std::string flagText(int ticked) {
    return ticked ? "Yes" : "No";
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

void loadSettings() {
    redOffset = readSettingInt(colorValuesSection, "R");
    greenOffset = readSettingInt(colorValuesSection, "G");
    blueOffset = readSettingInt(colorValuesSection, "B");
    savedRed = redOffset;
    savedGreen = greenOffset;
    savedBlue = blueOffset;
    setEditText(Control::编辑框1, formatSavedColorText(redOffset, greenOffset, blueOffset));
    const std::string startsWithSystem = readSetting(automaticSection, automaticOperationKey);
    const std::string loadsSavedColor = readSetting(automaticSection, automaticallyLoadedKey);
    if (readsAsYes(loadsSavedColor)) {
        loadSavedColor();
        setChecked(Control::选择框2, 1);
    } else {
        setChecked(Control::选择框2, 0);
    }
    // Only shows the stored flag; the start-with-system entry is neither made nor checked.
    setChecked(Control::选择框1, readsAsYes(startsWithSystem) ? 1 : 0);
}

void saveOptionFlags() {
    writeSetting(automaticSection, automaticOperationKey, flagText(getChecked(Control::选择框1)));
    writeSetting(automaticSection, automaticallyLoadedKey, flagText(getChecked(Control::选择框2)));
}
