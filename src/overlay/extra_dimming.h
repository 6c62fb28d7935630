#pragma once
// Extra dimming: darker than the gamma ramp may go. Windows refuses ramps far
// below identity, so the darkest brightness still leaves about half the light;
// a black, click-through overlay on each monitor takes a further share of it.
// It stacks with the ramp and never touches it.
#include <cstdint>
#include <vector>

#include "platform/overlay.h"

// 0 is no overlay; at most nine tenths of the light go, so the screen never
// turns black.
inline constexpr int extraDimmingMaximum = 90;

struct ExtraDimming {
    int level = 0;                    // per cent of the light taken away, 0..extraDimmingMaximum
    int storedLevel = 0;              // what Save.ini holds: a level shown on the way (a fade, a
                                      // slider being dragged) is stored only where it ends
    std::vector<ScreenRect> covered;  // the rectangles overlaid now; empty when none is shown
    std::vector<ScreenRect> leftOut;  // monitors that get no overlay: their displays are left alone
    // Counts every level shown, the same level again too: whoever showed one
    // tells by it whether anyone else has shown one since.
    std::uint64_t changes = 0;
};

bool isExtraDimmingLevel(std::int64_t level);
// The overlay's opacity for a level: the level's share of 255, rounded (40 gives 102).
std::uint8_t overlayAlpha(int level);
// A level as stored: anything outside 0..extraDimmingMaximum reads as 0.
int extraDimmingFromStored(std::int32_t stored);
// One overlay per monitor, covering exactly that monitor. Empty rectangles are
// no monitor to cover; the same rectangle twice is covered once, or it would be
// dimmed twice; a monitor left out gets none.
std::vector<ScreenRect> overlayRectangles(const std::vector<ScreenRect>& monitors,
                                          const std::vector<ScreenRect>& leftOut = {});

// Lays what the level asks for: an overlay on every monitor at the level's
// opacity, or none at 0. With overlays already shown a new level changes their
// opacity and nothing else. The level is kept within 0..extraDimmingMaximum.
void showExtraDimming(ExtraDimming& dimming, int level);
// The same, and the level is stored when it differs from the stored one. False
// when it had to be stored and the write did not reach the file.
bool setExtraDimming(ExtraDimming& dimming, int level);
// Only the storing part: for a program about to close, whose overlays go with
// its windows.
bool storeExtraDimming(ExtraDimming& dimming, int level);
// At start: the stored level comes back.
void restoreStoredExtraDimming(ExtraDimming& dimming);
// A monitor came, went, moved or changed its resolution or scale: the overlays
// are laid afresh over the monitors as they are now.
void relayOverlays(ExtraDimming& dimming);
// The monitors that get no overlay (those of the displays left alone, which
// the program does not touch at all). With overlays shown and a change, they
// are laid afresh: true then.
bool leaveOutOfOverlays(ExtraDimming& dimming, const std::vector<ScreenRect>& monitors);
// The window is going: the overlays go with it; the stored level stays.
void removeExtraDimmingOverlays(ExtraDimming& dimming);
