#pragma once
// Where a window lies among the monitors: the arithmetic behind which
// displays a pause covers. Rectangles in physical pixels, as the displays'
// areas and the window's rectangle both are.
#include <cstddef>
#include <span>
#include <vector>

#include "platform/screen_rect.h"

// Whether the window's rectangle covers the monitor's whole rectangle, as a
// full-screen window does (borderless or exclusive). A maximised window
// leaves the taskbar uncovered; an empty monitor is filled by nothing.
bool fillsMonitor(const ScreenRect& window, const ScreenRect& monitor);

// The monitors the window is on: the one that shows most of it, and any
// other that shows at least a quarter of it. A maximised window's frame
// reaching a few pixels onto the next monitor does not put it there.
std::vector<std::size_t> monitorsUnder(const ScreenRect& window, std::span<const ScreenRect> monitors);
