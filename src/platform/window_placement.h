#pragma once
// Where a window opens over another: centred over it, then moved inside the
// work area of the other's monitor where it would cross an edge. Arithmetic
// on screen rectangles, shared by the Win32 layer and its unit tests.
#include "platform/screen_rect.h"

// A window width × height centred over `over`, then moved inside `workArea`.
// One larger than the work area starts at its top-left corner, so that its
// caption and the top-left of its content stay on the screen.
ScreenRect placeOverWithin(const ScreenRect& over, int width, int height, const ScreenRect& workArea);
