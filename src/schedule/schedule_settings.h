#pragma once
// What the user sets for the schedule, and its two written forms: the values
// of Save.ini's [Schedule] section and the texts of the settings dialog. Both
// are read here, so a value means the same wherever it was typed.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/colour_temperature.h"
#include "integration/schedule_settings.h"

// A boundary of the night: a time of day, or the sun.
struct BoundaryTime {
    bool atSun = false;    // sunset for the night's start, sunrise for its end
    int minuteOfDay = 0;   // when not at the sun: 0..1439
    friend bool operator==(const BoundaryTime&, const BoundaryTime&) = default;
};

struct ScheduleSettings {
    bool enabled = false;
    BoundaryTime nightStarts{false, 21 * 60};
    BoundaryTime normalReturns{false, 7 * 60};
    std::optional<double> latitude;   // degrees, north positive
    std::optional<double> longitude;  // degrees, east positive
    int fadeMinutes = 20;
    int nightDimming = 0;  // extra dimming in the night period, per cent (0..90), faded with the brightness
    int nightTemperature = neutralColourTemperature;  // the night's colour temperature, K (1900..6500), faded too
    // The monitors' own backlight at night, per cent (0..100), faded too; none: left alone.
    std::optional<int> nightBacklight;
    friend bool operator==(const ScheduleSettings&, const ScheduleSettings&) = default;
};

inline constexpr int longestFadeMinutes = 120;

bool usesSun(const ScheduleSettings& settings);

// "HH:MM" (also "H:MM"), blanks around it allowed: the minute of the day.
std::optional<int> parseTimeOfDay(std::string_view text);
std::string formatTimeOfDay(int minuteOfDay);
// Decimal degrees with '.' as the decimal point, within -limit..limit.
std::optional<double> parseDegrees(std::string_view text, double limit);
std::string formatDegrees(double degrees);

// Save.ini: anything missing, damaged or out of range reads as off; the
// values that could be read are kept, for the dialog to show.
ScheduleSettings scheduleFromStored(const StoredSchedule& stored);
StoredSchedule storedFromSchedule(const ScheduleSettings& settings);

// The dialog's texts. The sun boundaries read "日落" and "日出" there.
struct ScheduleFields {
    bool enabled = false;
    std::string nightStarts, normalReturns, latitude, longitude, fadeMinutes, nightDimming, nightTemperature,
        nightBacklight;  // empty: off
};
enum class ScheduleField {
    nightStarts, normalReturns, latitude, longitude, fadeMinutes, nightDimming, nightTemperature, nightBacklight,
};
struct FieldFault {
    ScheduleField field;
    std::string message;  // names the field
};
inline constexpr const char* sunsetChoice = "日落";
inline constexpr const char* sunriseChoice = "日出";

ScheduleFields fieldsFromSchedule(const ScheduleSettings& settings);
// The first field that does not hold what it must, in the dialog's order.
std::variant<ScheduleSettings, FieldFault> scheduleFromFields(const ScheduleFields& fields);
