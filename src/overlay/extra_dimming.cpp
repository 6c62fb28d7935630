/*
 * Holds the extra-dimming level and lays black overlays, at an opacity matching the level, over
 * every monitor that is not left out. showExtraDimming changes what is shown. storeExtraDimming
 * writes to Save.ini only when the level differs from storedLevel, and setExtraDimming does both.
 * covered records the overlays shown now, so showing, relaying and removing can tell whether any
 * exist.
 */
#include "overlay/extra_dimming.h"

#include <algorithm>

#include "integration/settings.h"

bool isExtraDimmingLevel(std::int64_t level) {
    return level >= 0 && level <= extraDimmingMaximum;
}

std::uint8_t overlayAlpha(int level) {
    level = std::clamp(level, 0, extraDimmingMaximum);
    // Adding 50 before dividing by 100 rounds to the nearest value: 90 gives (22950 + 50) / 100 =
    // 230.
    return static_cast<std::uint8_t>((level * 255 + 50) / 100);
}

int extraDimmingFromStored(std::int32_t stored) {
    // For example, -5 or 91 from the file both read as 0, meaning no overlay.
    return isExtraDimmingLevel(stored) ? static_cast<int>(stored) : 0;
}

std::vector<ScreenRect> overlayRectangles(const std::vector<ScreenRect>& monitors,
                                          const std::vector<ScreenRect>& leftOut) {
    std::vector<ScreenRect> rectangles;
    for (const ScreenRect& monitor : monitors) {
        // A rectangle with zero or negative width or height is skipped.
        if (monitor.right <= monitor.left || monitor.bottom <= monitor.top) continue;
        if (std::find(rectangles.begin(), rectangles.end(), monitor) != rectangles.end()) continue;
        if (std::find(leftOut.begin(), leftOut.end(), monitor) != leftOut.end()) continue;
        rectangles.push_back(monitor);
    }
    return rectangles;
}

namespace {

void layOverMonitors(ExtraDimming& dimming) {
    dimming.covered = overlayRectangles(monitorRectangles(), dimming.leftOut);
    // If every monitor is left out or empty, the overlays are removed rather than shown over
    // nothing.
    if (dimming.covered.empty()) {
        removeOverlays();
    } else {
        showOverlays(dimming.covered, overlayAlpha(dimming.level));
    }
}

}  // namespace

void showExtraDimming(ExtraDimming& dimming, int level) {
    level = std::clamp(level, 0, extraDimmingMaximum);
    const bool changed = level != dimming.level;
    dimming.level = level;
    // This counts up even when the level is unchanged, so showing 40 twice adds 2.
    ++dimming.changes;
    if (level == 0) {
        if (!dimming.covered.empty()) removeOverlays();
        dimming.covered.clear();
    } else if (dimming.covered.empty()) {
        layOverMonitors(dimming);
    } else if (changed) {
        setOverlayAlpha(overlayAlpha(level));
    }
}

bool setExtraDimming(ExtraDimming& dimming, int level) {
    showExtraDimming(dimming, level);
    return storeExtraDimming(dimming, level);
}

bool storeExtraDimming(ExtraDimming& dimming, int level) {
    level = std::clamp(level, 0, extraDimmingMaximum);
    // The same level means no write, and the result is true. A failed write leaves storedLevel as
    // it was, so the next call tries again.
    if (level == dimming.storedLevel) return true;
    if (!writeExtraDimmingLevel(level)) return false;
    dimming.storedLevel = level;
    return true;
}

void restoreStoredExtraDimming(ExtraDimming& dimming) {
    dimming.storedLevel = extraDimmingFromStored(readExtraDimmingLevel());
    showExtraDimming(dimming, dimming.storedLevel);
}

void relayOverlays(ExtraDimming& dimming) {
    // At level 0 no overlay is shown, and a monitor change must not create one.
    if (dimming.level == 0) return;
    layOverMonitors(dimming);
}

bool leaveOutOfOverlays(ExtraDimming& dimming, const std::vector<ScreenRect>& monitors) {
    if (monitors == dimming.leftOut) return false;
    dimming.leftOut = monitors;
    // leftOut is kept even at level 0, so the next lay leaves those monitors out.
    if (dimming.level == 0) return false;
    layOverMonitors(dimming);
    return true;
}

void removeExtraDimmingOverlays(ExtraDimming& dimming) {
    if (!dimming.covered.empty()) removeOverlays();
    dimming.covered.clear();
}
