#pragma once
// A display's ramp tables and the display operations around them.
#include <cstdint>
#include <vector>

// Three rows of 256 entries, red then green then blue, row after row: the very
// WORD[3][256] layout the display API fills and reads, handed over in place.
using GammaRamp = std::vector<std::uint16_t>;
inline constexpr int rampRowLength = 256;
inline constexpr int rampEntryCount = 3 * rampRowLength;

// What the program keeps of the display for a run.
struct DisplayRamps {
    GammaRamp captured;  // the display's own ramp, read once per run
    GammaRamp working;   // the ramp last computed from captured
    // False until a capture has read a usable ramp. While false nothing is ever
    // written to the display: a ramp derived from an all-zero capture would
    // black out the screen, and restoring zeros would do the same.
    bool usable = false;
};

void initRampTables(DisplayRamps& ramps);
void allocateRampTables(DisplayRamps& ramps);
void captureDisplayRamp(DisplayRamps& ramps);
void restoreCapturedRamp(const DisplayRamps& ramps);
void releaseRampTables(DisplayRamps& ramps);

// One display write of a whole table, with its own screen context.
void writeRampToDisplay(const DisplayRamps& ramps, const GammaRamp& ramp);
