#pragma once
// Turns three channel offsets into a display ramp, always from the captured one.
#include <cstdint>

// One working entry from its captured entry u and its row's offset d: 0 keeps
// u; a negative d scales toward 0 (-50 halves); a positive d moves toward 65535
// (+50 halves the distance), 1% per unit. Results outside 0..65535, which only
// offsets beyond +-100 give, are held at the nearest end.
std::uint16_t transformEntry(std::uint16_t captured, std::int32_t offset);

// Recomputes all 768 entries of workingRamp from capturedRamp, without the display.
void computeWorkingRamp(std::int32_t red, std::int32_t green, std::int32_t blue);

// computeWorkingRamp, then one write of workingRamp to the display.
void applyChannelOffsets(std::int32_t red, std::int32_t green, std::int32_t blue);

// Half of the brightness offset (truncated toward zero) on all three channels:
// stores it in redOffset, greenOffset and blueOffset, then applies it.
void applyBrightness(std::int32_t offset);
