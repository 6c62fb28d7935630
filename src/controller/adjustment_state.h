#pragma once
// The adjustment state the whole program shares: seven program-wide integers,
// all 0 when the process starts. The engine's applyBrightness writes the three
// channel offsets too, so they stand apart from the captions that show them.
#include <cstdint>

extern std::int32_t brightnessOffset;  // brightness slider position - 100
extern std::int32_t redOffset;         // channel offsets, as last applied or read from the settings
extern std::int32_t greenOffset;
extern std::int32_t blueOffset;
extern std::int32_t savedRed;  // the saved colour
extern std::int32_t savedGreen;
extern std::int32_t savedBlue;

// A colour slider's position for "no change" of its channel.
inline constexpr int colourSliderMiddle = 50;
