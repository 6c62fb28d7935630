/*
 * Picks the rectangle nearest a point by squared distance to its edges. A rectangle holding the
 * point is at distance 0; empty rectangles are skipped.
 */
#include "feedback/monitor_at.h"

#include <cstdint>

namespace {

// How far outside along one axis: 0 within [low, high).
std::int64_t outside(int at, int low, int high) {
    if (at < low) return std::int64_t{low} - at;
    // Right and bottom edges are exclusive, so x 1920 against [0, 1920) is 1 outside.
    if (at >= high) return std::int64_t{at} - high + 1;
    return 0;
}

}  // namespace

std::optional<std::size_t> rectangleAt(ScreenPoint point, std::span<const ScreenRect> rectangles) {
    std::optional<std::size_t> nearest;
    std::int64_t nearestDistance = 0;
    for (std::size_t i = 0; i < rectangles.size(); ++i) {
        const ScreenRect& r = rectangles[i];
        if (r.right <= r.left || r.bottom <= r.top) continue;
        const std::int64_t dx = outside(point.x, r.left, r.right), dy = outside(point.y, r.top, r.bottom);
        const std::int64_t distance = dx * dx + dy * dy;
        // Strict less keeps the first of equal distances, so overlapping rectangles resolve to the
        // earliest listed.
        if (!nearest || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}
