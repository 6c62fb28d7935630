#pragma once
// What each display has of its own beside the offsets every display is asked:
// a brightness correction, and whether the program leaves it alone. Kept by
// the display's stable key, also while the display is away.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/transform.h"

// A correction runs from -50 to +50, as far as a colour slider reaches.
inline constexpr int strongestCorrection = 50;

struct PerDisplaySettings {
    std::string key;         // the display's stable key (displayKeyOf)
    int correction = 0;      // added to each channel offset, for this display only
    bool leftAlone = false;  // never written: no adjustment reaches it, no restore, no overlay
    // Counts every setting of either, the same value again too: whoever set
    // one tells by it whether anyone else has set one since.
    std::uint64_t changes = 0;
};

// The offsets a display with this correction is given. With 0 they go
// through exactly as they are (a hand-edited Save.ini may hold offsets beyond
// +-50); otherwise each channel's offset plus the correction, held within
// -50..+50.
ChannelOffsets correctedOffsets(ChannelOffsets offsets, int correction);

// A correction as stored: anything outside -50..+50 reads as 0.
int correctionFromStored(std::int32_t stored);

// The settings of the display with this key; the defaults (0, not left alone)
// when none are kept.
const PerDisplaySettings& settingsOfDisplay(const std::vector<PerDisplaySettings>& all, const std::string& key);
// The same, to change: an entry is made for a key that has none.
PerDisplaySettings& settingsToChange(std::vector<PerDisplaySettings>& all, const std::string& key);
