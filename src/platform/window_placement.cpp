#include "platform/window_placement.h"

#include <algorithm>

namespace {

// Pulled back from the far edge first, then from the near one, which wins
// when the window is the larger.
int within(int start, int size, int nearEdge, int farEdge) {
    return std::max(nearEdge, std::min(start, farEdge - size));
}

}  // namespace

ScreenRect placeOverWithin(const ScreenRect& over, int width, int height, const ScreenRect& workArea) {
    const int left = within(over.left + (over.right - over.left - width) / 2, width, workArea.left, workArea.right);
    const int top = within(over.top + (over.bottom - over.top - height) / 2, height, workArea.top, workArea.bottom);
    return {left, top, left + width, top + height};
}
