/*
 * Reads and writes the two backlight sections with one key form: display key and monitor index
 * joined by a blank. Both sections therefore key a monitor alike. Values stay as stored text.
 */
#include "integration/backlight_settings.h"

#include "integration/settings.h"
#include "platform/settings_file.h"

std::string originalBacklightKey(const std::string& displayKey, int monitor) {
    // Display key "abc" and monitor 2 give the key "abc 2".
    return displayKey + " " + std::to_string(monitor);
}

std::string readOriginalBacklight(const std::string& displayKey, int monitor) {
    return readSetting(originalBacklightSection, originalBacklightKey(displayKey, monitor));
}

bool writeOriginalBacklight(const std::string& displayKey, int monitor, const std::string& level) {
    return writeSetting(originalBacklightSection, originalBacklightKey(displayKey, monitor), level);
}

std::string readDayBacklight(const std::string& displayKey, int monitor) {
    return readSetting(dayBacklightSection, originalBacklightKey(displayKey, monitor));
}

bool writeDayBacklight(const std::string& displayKey, int monitor, const std::string& level) {
    return writeSetting(dayBacklightSection, originalBacklightKey(displayKey, monitor), level);
}

std::vector<StoredBacklightLevel> readStoredBacklightLevels() {
    std::vector<StoredBacklightLevel> stored;
    // Original levels are listed before day levels. One key may appear twice, once from each
    // section.
    for (const char* section : {originalBacklightSection, dayBacklightSection}) {
        for (std::string& key : iniKeyNames(settingsPath(), section)) {
            std::string level = readSetting(section, key);
            // Empty text counts as cleared and is left out.
            if (!level.empty()) stored.push_back({std::move(key), std::move(level)});
        }
    }
    return stored;
}
