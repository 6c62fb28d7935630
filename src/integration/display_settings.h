#pragma once
// Save.ini's sections of each display's own settings, keyed by the display's
// stable key (the one the record of original ramps uses): its brightness
// correction, and whether it is left alone. Interface names hold '\', '#',
// '&', '?' and braces, which the private-profile API takes in a key; the
// sections' names are fixed. What the values mean is decided by the engine
// (engine/per_display.h).
#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* displayCorrectionSection = "Display correction";
inline constexpr const char* displaysLeftAloneSection = "Displays left alone";

struct StoredDisplay {
    std::string key;
    std::int32_t correction = 0;  // by the file's number rule: 0 when missing or not a number
    bool leftAlone = false;       // exactly "Yes"
};

// Every display either section names, each once, in the order first found.
std::vector<StoredDisplay> readStoredDisplays();
// Both keys of one display; whether both reached the file.
bool writeStoredDisplay(const StoredDisplay& display);
