#pragma once
// Save.ini's [Original backlight] section: for each physical monitor the
// program changed, the level it had before the first change; and its
// [Backlight by day] section: for each monitor the schedule's night has
// taken, the level it goes back to by day. Both as the text stored. What the
// text means, and when it is written or cleared, is decided by the backlight
// (backlight/backlights.h).
#include <string>
#include <vector>

inline constexpr const char* originalBacklightSection = "Original backlight";
inline constexpr const char* dayBacklightSection = "Backlight by day";

// A monitor's key: its display's stable key, a blank, and its index among the
// display's physical monitors (a display's key holds no blank).
std::string originalBacklightKey(const std::string& displayKey, int monitor);

// Empty when the key is missing or cleared.
std::string readOriginalBacklight(const std::string& displayKey, int monitor);
// An empty text clears the key.
bool writeOriginalBacklight(const std::string& displayKey, int monitor, const std::string& level);

// The same for [Backlight by day].
std::string readDayBacklight(const std::string& displayKey, int monitor);
bool writeDayBacklight(const std::string& displayKey, int monitor, const std::string& level);

// Every key either section holds that is not cleared, with its text, as stored.
struct StoredBacklightLevel {
    std::string key;  // originalBacklightKey's
    std::string level;
};
std::vector<StoredBacklightLevel> readStoredBacklightLevels();
