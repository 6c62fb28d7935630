#pragma once
// The overlay side of the seam: the monitors' rectangles, and black,
// click-through windows laid over them with an opacity. Implemented over
// EnumDisplayMonitors and layered windows in platform/win32, and by a
// recording fake in the native test build.
#include <cstdint>
#include <vector>

#include "platform/screen_rect.h"

// Every monitor of the desktop as enumerated now, each as a whole (not only
// its work area); empty when the enumeration gives nothing.
std::vector<ScreenRect> monitorRectangles();

// One overlay per rectangle, each covering exactly its rectangle, above every
// window that is not topmost, at this opacity (0 clear .. 255 black). Overlays
// already shown are moved and kept; ones beyond the rectangles go.
void showOverlays(const std::vector<ScreenRect>& rectangles, std::uint8_t alpha);
// Only the opacity of the overlays shown: nothing moves and nothing else is drawn.
void setOverlayAlpha(std::uint8_t alpha);
// Every overlay goes.
void removeOverlays();
