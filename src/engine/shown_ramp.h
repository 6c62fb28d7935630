#pragma once
// What a display shows, judged against its recorded original: the original
// itself, the program's own adjustment of it (what a run that was killed left
// there), or another program's ramp. Decided from plain data; the display set
// and --restore read the ramps.
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/ramp.h"

enum class ShownRamp {
    original,       // the recorded original itself
    ownAdjustment,  // what the program makes of the original under some offsets and warming
    foreign,        // anything else: another program's ramp
};
// The program's own adjustment is what it writes, within one 8-bit step per
// entry: each row the original under its channel's offset (the colour
// sliders give each channel its own), red as it stands, green and blue times
// the factors of one colour temperature; as written, or in the form a display
// that refuses it outside the band gets (warmedRampWithinBand: moved into the
// band, each warmed row scaled no further than the band allows).
ShownRamp classifyShownRamp(const GammaRamp& recordedOriginal, const GammaRamp& shown);

// The first of the originals of which the shown ramp is the program's own
// adjustment, if any.
std::optional<std::size_t> ownLeftoverOf(const std::vector<const GammaRamp*>& originals, const GammaRamp& shown);

// A ramp the program would make from a plain linear one: with nothing on
// record it may still be another run's leftover (another user's, or one whose
// record was lost). It is taken as found, and said so in the log.
bool mayBeALeftover(const GammaRamp& shown);
