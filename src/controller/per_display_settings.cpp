#include "controller/per_display_settings.h"

#include "integration/display_settings.h"

void loadStoredPerDisplaySettings(DisplaySet& set) {
    set.perDisplay.clear();
    for (const StoredDisplay& stored : readStoredDisplays())
        set.perDisplay.push_back({stored.key, correctionFromStored(stored.correction), stored.leftAlone});
}

bool storePerDisplaySettings(const DisplaySet& set, const std::string& key) {
    const PerDisplaySettings& own = settingsOfDisplay(set.perDisplay, key);
    return writeStoredDisplay({key, own.correction, own.leftAlone});
}
