/*
 * Moves the two [Pause] texts between StoredPause and the file unchanged. The write tries both
 * keys before combining their results.
 */
#include "integration/pause_settings.h"

#include "integration/settings.h"

StoredPause readStoredPause() {
    return {readSetting(pauseSection, pauseFullScreenKey), readSetting(pauseSection, pauseProgramsKey)};
}

bool writeStoredPause(const StoredPause& stored) {
    const bool fullScreenWritten = writeSetting(pauseSection, pauseFullScreenKey, stored.fullScreen);
    const bool programsWritten = writeSetting(pauseSection, pauseProgramsKey, stored.programs);
    return fullScreenWritten && programsWritten;
}
