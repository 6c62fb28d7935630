#include "backlight/kept_levels.h"

#include "integration/backlight_settings.h"
#include "platform/diagnostics.h"

namespace {

// A level kept in Save.ini: plain decimal digits, no more than a VCP value
// holds. Anything else is no level at all: a damaged entry must never send a
// monitor to 0.
std::optional<int> keptLevel(const std::string& text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    int level = 0;
    for (char digit : text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        level = level * 10 + (digit - '0');
    }
    if (level > 0xFFFF) return std::nullopt;
    return level;
}

}  // namespace

std::optional<int> keptOriginal(const std::string& displayKey, int monitor) {
    return keptLevel(readOriginalBacklight(displayKey, monitor));
}

std::optional<int> keptDayLevel(const std::string& displayKey, int monitor) {
    return keptLevel(readDayBacklight(displayKey, monitor));
}

void keepOriginal(const BacklightDisplay& display, BacklightMonitor& monitor) {
    if (monitor.originalKept) return;
    if (keptOriginal(display.key, monitor.index)) {
        monitor.originalKept = true;
        return;
    }
    monitor.originalKept = writeOriginalBacklight(display.key, monitor.index, std::to_string(monitor.level));
    if (!monitor.originalKept) logNotice("the backlight's own level could not be kept in Save.ini: " + display.device.name);
}
