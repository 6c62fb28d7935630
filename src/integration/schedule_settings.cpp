/*
 * Copies the nine [Schedule] texts between StoredSchedule and the file as they stand.
 * writeScheduleEnabled writes the Enabled flag alone, for a switch that changes nothing else.
 */
#include "integration/schedule_settings.h"

#include "integration/settings.h"

StoredSchedule readStoredSchedule() {
    StoredSchedule stored;
    stored.enabled = readSetting(scheduleSection, scheduleEnabledKey);
    stored.nightStarts = readSetting(scheduleSection, nightStartsKey);
    stored.normalReturns = readSetting(scheduleSection, normalReturnsKey);
    stored.latitude = readSetting(scheduleSection, latitudeKey);
    stored.longitude = readSetting(scheduleSection, longitudeKey);
    stored.fadeMinutes = readSetting(scheduleSection, fadeMinutesKey);
    stored.nightDimming = readSetting(scheduleSection, nightDimmingKey);
    stored.nightTemperature = readSetting(scheduleSection, nightTemperatureKey);
    stored.nightBacklight = readSetting(scheduleSection, nightBacklightKey);
    return stored;
}

bool writeStoredSchedule(const StoredSchedule& stored) {
    bool all = writeSetting(scheduleSection, scheduleEnabledKey, stored.enabled);
    // Each write comes before "&& all", so an earlier failure never skips the later keys. all ends
    // true only if every write succeeded.
    all = writeSetting(scheduleSection, nightStartsKey, stored.nightStarts) && all;
    all = writeSetting(scheduleSection, normalReturnsKey, stored.normalReturns) && all;
    all = writeSetting(scheduleSection, latitudeKey, stored.latitude) && all;
    all = writeSetting(scheduleSection, longitudeKey, stored.longitude) && all;
    all = writeSetting(scheduleSection, fadeMinutesKey, stored.fadeMinutes) && all;
    all = writeSetting(scheduleSection, nightDimmingKey, stored.nightDimming) && all;
    all = writeSetting(scheduleSection, nightTemperatureKey, stored.nightTemperature) && all;
    all = writeSetting(scheduleSection, nightBacklightKey, stored.nightBacklight) && all;
    return all;
}

// Only Enabled is written; the other eight keys keep whatever the file holds.
bool writeScheduleEnabled(const std::string& enabled) {
    return writeSetting(scheduleSection, scheduleEnabledKey, enabled);
}
