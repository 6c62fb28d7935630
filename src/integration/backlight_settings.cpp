#include "integration/backlight_settings.h"

#include "integration/settings.h"
#include "platform/settings_file.h"

std::string originalBacklightKey(const std::string& displayKey, int monitor) {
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

bool anyBacklightKept(const std::string& displayKey) {
    const std::string prefix = displayKey + ' ';
    for (const char* section : {originalBacklightSection, dayBacklightSection}) {
        for (const std::string& key : iniKeyNames(settingsPath(), section)) {
            const std::string level = key.starts_with(prefix) ? readSetting(section, key) : std::string();
            if (!level.empty() && level.find_first_not_of("0123456789") == std::string::npos) return true;
        }
    }
    return false;
}
