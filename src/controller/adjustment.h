#pragma once
// The adjustment state the whole program shares, and how the window shows it.
#include <cstdint>
#include <string>

extern std::int32_t brightnessOffset;  // brightness slider position - 100
extern std::int32_t redOffset;         // channel offsets, as last applied or read from the settings
extern std::int32_t greenOffset;
extern std::int32_t blueOffset;
extern std::int32_t savedRed;  // the saved colour
extern std::int32_t savedGreen;
extern std::int32_t savedBlue;

std::string toDecimalText(std::int32_t value);
std::string formatSavedColorText(std::int32_t red, std::int32_t green, std::int32_t blue);
void refreshBrightnessCaption();
void refreshColorCaption();
