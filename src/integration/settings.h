#pragma once
// Save.ini beside the executable: the saved colour and the two option flags,
// read and written as plain values. What the program does with them is not
// decided here.
#include <cstdint>
#include <string>
#include <string_view>

// The file's sections and keys, spelled as stored.
inline constexpr const char* colorValuesSection = "Color values";
inline constexpr const char* automaticSection = "Automatic";
inline constexpr const char* automaticOperationKey = "Automatic operation";    // start with the system
inline constexpr const char* automaticallyLoadedKey = "Automatically loaded";  // load the colour at start
inline constexpr const char* extraDimmingSection = "Extra dimming";
inline constexpr const char* extraDimmingLevelKey = "Level";
inline constexpr const char* hotkeysSection = "Hotkeys";
inline constexpr const char* brightnessStepsKey = "Brightness steps";  // the keys of the brightness steps
inline constexpr const char* pointerStepsKey = "Steps act on the display under the pointer";
inline constexpr const char* interfaceSection = "Interface";
inline constexpr const char* onScreenLevelKey = "On-screen level";

// Everything the file holds for the program, as read at start.
struct StoredSettings {
    std::int32_t savedRed = 0;
    std::int32_t savedGreen = 0;
    std::int32_t savedBlue = 0;
    bool startsWithSystem = false;
    bool loadsSavedColour = false;
};

// Reads R, G, B, then both flags, one key at a time.
StoredSettings readSettings();
// Each write says whether it reached the file.
// Three separate writes, R then G then B, all tried whatever the first gave.
bool writeSavedColour(std::int32_t red, std::int32_t green, std::int32_t blue);
bool writeStartsWithSystem(bool yes);
bool writeLoadsSavedColour(bool yes);
// The extra dimming's level as the file holds it, and its write.
std::int32_t readExtraDimmingLevel();
bool writeExtraDimmingLevel(std::int32_t level);

// Whether the brightness steps by hotkey are on (a flag: exactly "Yes"), and its write.
bool readBrightnessStepsByHotkey();
bool writeBrightnessStepsByHotkey(bool on);
// Whether the steps act on the display under the pointer only (a flag: exactly "Yes"), and its write.
bool readStepsUnderPointer();
bool writeStepsUnderPointer(bool on);
// Whether the on-screen level shows: on unless the file says exactly "No". Its write.
bool readOnScreenLevel();
bool writeOnScreenLevel(bool on);

std::string settingsPath();  // built afresh at every access
std::string readSetting(const std::string& section, const std::string& key);
std::int32_t readSettingInt(const std::string& section, const std::string& key);
bool writeSetting(const std::string& section, const std::string& key, const std::string& value);

// Two names the same but for the case of their ASCII letters, as Save.ini's
// names are compared (keys, program names, commands' words).
bool sameIgnoringCase(std::string_view a, std::string_view b);

// Decimal text to a 32-bit integer: blanks before it are skipped, then an
// optional sign and the leading decimal digits count; a value beyond 32 bits
// stops at the nearest limit; text without leading digits is 0.
std::int32_t settingTextToInt(std::string_view text);
// Only the exact text "Yes" reads as yes.
bool readsAsYes(const std::string& text);
