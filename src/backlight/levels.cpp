/*
 * Converts per cent to monitor units and back, rounding to nearest (50 % of 75 gives 38), and
 * treats levels within one unit as equal.
 */
#include "backlight/levels.h"

#include <algorithm>

int backlightUnits(int percent, int maximum) {
    percent = std::clamp(percent, 0, 100);
    return (percent * maximum + 50) / 100;
}

int backlightPercent(int level, int maximum) {
    if (maximum <= 0) return 0;
    return std::clamp((level * 100 + maximum / 2) / maximum, 0, 100);
}

bool sameBacklightLevel(int shown, int sent) {
    return shown >= sent - 1 && shown <= sent + 1;
}
