#include "pause/window_on_monitors.h"

#include <algorithm>
#include <cstdint>

namespace {

bool empty(const ScreenRect& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

std::int64_t area(const ScreenRect& rect) {
    return empty(rect) ? 0 : std::int64_t{rect.right - rect.left} * (rect.bottom - rect.top);
}

std::int64_t overlap(const ScreenRect& a, const ScreenRect& b) {
    return area({std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)});
}

}  // namespace

bool fillsMonitor(const ScreenRect& window, const ScreenRect& monitor) {
    return !empty(monitor) && window.left <= monitor.left && window.top <= monitor.top &&
           window.right >= monitor.right && window.bottom >= monitor.bottom;
}

std::vector<std::size_t> monitorsUnder(const ScreenRect& window, std::span<const ScreenRect> monitors) {
    std::int64_t most = 0;
    std::size_t mostAt = monitors.size();
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        if (overlap(window, monitors[i]) > most) {
            most = overlap(window, monitors[i]);
            mostAt = i;
        }
    }
    std::vector<std::size_t> under;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const std::int64_t shown = overlap(window, monitors[i]);
        if (i == mostAt || (shown > 0 && shown * 4 >= area(window))) under.push_back(i);
    }
    return under;
}
