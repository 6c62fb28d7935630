#pragma once
// A gamma ramp, and what tells two of them apart on a real display.
#include <array>
#include <cstdint>

inline constexpr int rampRowLength = 256;
inline constexpr int rampEntryCount = 3 * rampRowLength;

// Three rows of 256 entries, red then green then blue, row after row: the very
// WORD[3][256] layout the display API fills and reads, handed over in place.
using GammaRamp = std::array<std::uint16_t, rampEntryCount>;

// Displays keep about 8 bits of each entry: a ramp read back differs from the
// one written by less than one 8-bit step.
inline constexpr int rampTolerance = 256;

bool sameOnDisplay(const GammaRamp& a, const GammaRamp& b);
// The default ramp: each row rises evenly from 0 to 65535.
GammaRamp linearRamp();
// All zero: no ramp to build on or to restore; it would black out the screen.
bool isAllZero(const GammaRamp& ramp);

// Windows refuses a ramp whose entries stray too far from identity: each
// entry's high byte must lie within 128 of its index. The program keeps to
// index - 127 .. index + 128.
bool withinAcceptedBand(const GammaRamp& ramp);
// The nearest ramp Windows accepts: every entry moved just inside the band.
GammaRamp nearestAcceptedRamp(const GammaRamp& ramp);
// The band's edges for an entry at this index of its row (0..255).
int lowestAcceptedEntry(int index);
int highestAcceptedEntry(int index);
