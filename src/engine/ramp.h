#pragma once
// The two program-wide ramp tables and the display operations around them.
#include <cstdint>
#include <vector>

// Three rows of 256 entries, red then green then blue, row after row: the very
// WORD[3][256] layout the display API fills and reads, handed over in place.
using GammaRamp = std::vector<std::uint16_t>;
inline constexpr int rampRowLength = 256;
inline constexpr int rampEntryCount = 3 * rampRowLength;

extern GammaRamp capturedRamp;  // the display's own ramp, read once per run
extern GammaRamp workingRamp;   // the ramp last computed from capturedRamp

// False until a capture has read a usable ramp. While false nothing is ever
// written to the display: a ramp derived from an all-zero capture would black
// out the screen, and restoring zeros would do the same.
extern bool displayRampCaptured;

void initRampTables();
void allocateRampTables();
void captureDisplayRamp();
void restoreCapturedRamp();
void releaseRampTables();

// One display write of a whole table, with its own screen context.
void writeRampToDisplay(const GammaRamp& ramp);
