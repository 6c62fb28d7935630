/*
 * Gathers every display key named in either per-display section into one list and reads both
 * values for each. writeStoredDisplay writes both keys of one display, even when the first fails,
 * and reports whether both took.
 */
#include "integration/display_settings.h"

#include <algorithm>

#include "integration/settings.h"
#include "platform/settings_file.h"

std::vector<StoredDisplay> readStoredDisplays() {
    std::vector<std::string> keys;
    for (const char* section : {displayCorrectionSection, displaysLeftAloneSection}) {
        for (std::string& key : iniKeyNames(settingsPath(), section)) {
            // The linear search keeps first-found order and drops a key the second section
            // repeats. The match is case-sensitive.
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
        }
    }
    std::vector<StoredDisplay> displays;
    for (const std::string& key : keys) {
        displays.push_back({key, readSettingInt(displayCorrectionSection, key),
                            readsAsYes(readSetting(displaysLeftAloneSection, key))});
    }
    return displays;
}

bool writeStoredDisplay(const StoredDisplay& display) {
    const bool correctionWritten =
        writeSetting(displayCorrectionSection, display.key, std::to_string(display.correction));
    const bool leftAloneWritten = writeSetting(displaysLeftAloneSection, display.key, display.leftAlone ? "Yes" : "No");
    return correctionWritten && leftAloneWritten;
}
