#include "backlight/night.h"

#include <algorithm>

#include "backlight/kept_levels.h"
#include "backlight/levels.h"
#include "integration/backlight_settings.h"
#include "platform/diagnostics.h"

namespace {

// The level a monitor's share of the night's way comes to, rounded.
int nightLevel(int dayLevel, int nightLevelUnits, int share) {
    const int way = nightLevelUnits - dayLevel;
    const int half = nightBacklightWholeWay / 2;
    return dayLevel + (way * share + (way < 0 ? -half : half)) / nightBacklightWholeWay;
}

bool heldByHand(const Backlights& backlights, const std::string& displayKey) {
    return std::find(backlights.heldByHand.begin(), backlights.heldByHand.end(), displayKey) !=
           backlights.heldByHand.end();
}

}  // namespace

std::vector<BacklightTakenByNight>::iterator takenByNight(Backlights& backlights, const std::string& displayKey,
                                                          int monitor) {
    return std::find_if(backlights.takenByNight.begin(), backlights.takenByNight.end(),
                        [&](const BacklightTakenByNight& taken) {
                            return taken.displayKey == displayKey && taken.monitor == monitor;
                        });
}

void releaseFromNight(Backlights& backlights, const std::string& displayKey, int monitor) {
    const auto taken = takenByNight(backlights, displayKey, monitor);
    if (taken != backlights.takenByNight.end()) backlights.takenByNight.erase(taken);
    if (!readDayBacklight(displayKey, monitor).empty()) writeDayBacklight(displayKey, monitor, "");
}

void holdByHand(Backlights& backlights, const BacklightDisplay& display) {
    if (!heldByHand(backlights, display.key)) backlights.heldByHand.push_back(display.key);
    for (const BacklightMonitor& monitor : display.monitors) releaseFromNight(backlights, display.key, monitor.index);
    std::vector<int> taken;
    for (const BacklightTakenByNight& each : backlights.takenByNight) {
        if (each.displayKey == display.key) taken.push_back(each.monitor);
    }
    for (int monitor : taken) releaseFromNight(backlights, display.key, monitor);
}

bool followNight(Backlights& backlights, const BacklightDisplay& display, BacklightMonitor& monitor) {
    if (!backlights.night || !answers(monitor) || heldByHand(backlights, display.key)) return false;
    const NightBacklight night = *backlights.night;
    auto taken = takenByNight(backlights, display.key, monitor.index);
    if (taken == backlights.takenByNight.end()) {
        // Taken by an earlier run's night that could not give it back (closed or
        // killed at night): the level it showed then is its own, not this one.
        std::optional<int> dayLevel = keptDayLevel(display.key, monitor.index, monitor.maximum);
        // The day asks nothing of a monitor the night never took.
        if (!dayLevel && (night.share == 0 || !night.takesMonitors)) return false;
        if (!dayLevel) {
            // The level it shows now, not the one read at start or at the last
            // display change: the user may have set it by its buttons since.
            if (!monitor.levelJustRead) {
                monitor.readFirst = true;
                return true;
            }
            dayLevel = monitor.level;
            if (!writeDayBacklight(display.key, monitor.index, std::to_string(*dayLevel)))
                logNotice("the backlight's level by day could not be kept in Save.ini: " + display.device.name);
        }
        backlights.takenByNight.push_back({display.key, monitor.index, *dayLevel, {}});
        taken = backlights.takenByNight.end() - 1;
    }
    if (night.share == 0) {
        // Its own level back; the record of it goes once it reads back.
        const std::optional<int> original = originalLevel(backlights, display, monitor);
        monitor.wanted = BacklightLevelAsked{taken->dayLevel, original == taken->dayLevel, true};
        monitor.restore = BacklightRestore::none;
        backlights.takenByNight.erase(taken);
        return true;
    }
    const int level =
        nightLevel(taken->dayLevel, backlightUnits(night.percent, monitor.maximum), night.share);
    // Already there (left so by an earlier run's night): nothing to send.
    if (!taken->lastAsked && !monitor.wanted && monitor.level == level) taken->lastAsked = level;
    if (taken->lastAsked == level) return false;
    taken->lastAsked = level;
    monitor.wanted = BacklightLevelAsked{level, false, false};
    monitor.restore = BacklightRestore::none;
    return true;
}
