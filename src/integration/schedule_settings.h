#pragma once
// Save.ini's [Schedule] section, read and written as the texts it holds. What
// the texts mean is decided by the schedule.
#include <string>

inline constexpr const char* scheduleSection = "Schedule";
inline constexpr const char* scheduleEnabledKey = "Enabled";
inline constexpr const char* nightStartsKey = "Night starts";
inline constexpr const char* normalReturnsKey = "Normal returns";
inline constexpr const char* latitudeKey = "Latitude";
inline constexpr const char* longitudeKey = "Longitude";
inline constexpr const char* fadeMinutesKey = "Fade minutes";
inline constexpr const char* nightDimmingKey = "Night dimming";
inline constexpr const char* nightTemperatureKey = "Night temperature";
inline constexpr const char* nightBacklightKey = "Night backlight";

struct StoredSchedule {
    std::string enabled, nightStarts, normalReturns, latitude, longitude, fadeMinutes, nightDimming;
    std::string nightTemperature = {};  // added later: empty (no warming) where only the others are given
    std::string nightBacklight = {};    // added later: empty (the backlights left alone)
};

StoredSchedule readStoredSchedule();
// Every key, each tried whatever the others gave; whether all reached the file.
bool writeStoredSchedule(const StoredSchedule& stored);
bool writeScheduleEnabled(const std::string& enabled);
