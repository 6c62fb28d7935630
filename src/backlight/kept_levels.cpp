/*
 * Reads and writes a monitor's kept levels through the backlight settings layer, and every text
 * entry passes keptLevel before it is used. The levels held in Backlights::originals back up the
 * file: originalLevel asks the file first, then the held level. keepOriginal holds the level
 * before a first change and retries any earlier writes that failed. forgetOriginal clears the file
 * entry and drops the held level.
 */
#include "backlight/kept_levels.h"

#include <algorithm>

#include "integration/backlight_settings.h"
#include "platform/diagnostics.h"

namespace {

// A level kept in Save.ini: plain decimal digits, no more than a VCP value
// holds, nor than the monitor's own maximum. Anything else is no level at
// all: a damaged entry must never send a monitor anywhere.
std::optional<int> keptLevel(const std::string& text, int maximum) {
    // Empty text means no entry; more than five digits is rejected before the loop, so level
    // cannot overflow int.
    if (text.empty() || text.size() > 5) return std::nullopt;
    int level = 0;
    for (char digit : text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        level = level * 10 + (digit - '0');
    }
    // A maximum of 0 means it is not known, so only the 0xFFFF bound applies; "70000" fails that
    // bound, and "150" fails a maximum of 100.
    if (level > 0xFFFF || (maximum > 0 && level > maximum)) return std::nullopt;
    return level;
}

std::vector<BacklightOriginal>::const_iterator heldOriginal(const Backlights& backlights, const std::string& displayKey,
                                                            int monitor) {
    return std::find_if(backlights.originals.begin(), backlights.originals.end(),
                        [&](const BacklightOriginal& held) { return held.displayKey == displayKey && held.monitor == monitor; });
}

void writeUnwrittenOriginals(Backlights& backlights) {
    for (BacklightOriginal& held : backlights.originals) {
        // Each failed write is retried at every later keepOriginal, and written turns true only
        // once a write succeeds.
        if (!held.written) held.written = writeOriginalBacklight(held.displayKey, held.monitor, std::to_string(held.level));
    }
}

}  // namespace

bool anyLevelKept(const std::vector<BacklightDisplay>& displays) {
    const std::vector<StoredBacklightLevel> stored = readStoredBacklightLevels();
    return std::any_of(stored.begin(), stored.end(), [&](const StoredBacklightLevel& entry) {
        // Checked with maximum 0 because no monitor has been read yet; matching the key plus a
        // space keeps a display key from matching a longer key that begins with it.
        return keptLevel(entry.level, 0) && std::any_of(displays.begin(), displays.end(), [&](const BacklightDisplay& display) {
                   return entry.key.starts_with(display.key + ' ');
               });
    });
}

std::optional<int> keptOriginal(const std::string& displayKey, int monitor, int maximum) {
    return keptLevel(readOriginalBacklight(displayKey, monitor), maximum);
}

std::optional<int> keptDayLevel(const std::string& displayKey, int monitor, int maximum) {
    return keptLevel(readDayBacklight(displayKey, monitor), maximum);
}

std::optional<int> originalLevel(const Backlights& backlights, const BacklightDisplay& display,
                                 const BacklightMonitor& monitor) {
    // The file entry wins; the held level covers a write that failed.
    if (const std::optional<int> kept = keptOriginal(display.key, monitor.index, monitor.maximum)) return kept;
    const auto held = heldOriginal(backlights, display.key, monitor.index);
    if (held == backlights.originals.end()) return std::nullopt;
    return held->level;
}

void keepOriginal(Backlights& backlights, const BacklightDisplay& display, const BacklightMonitor& monitor) {
    writeUnwrittenOriginals(backlights);
    // Already held in this run, so a later change never replaces the first level held.
    if (heldOriginal(backlights, display.key, monitor.index) != backlights.originals.end()) return;
    const std::optional<int> kept = keptOriginal(display.key, monitor.index, monitor.maximum);
    // A level already in the file is taken over and counts as written; otherwise the monitor's
    // current level is held.
    BacklightOriginal original{display.key, monitor.index, kept.value_or(monitor.level), kept.has_value()};
    if (!kept) original.written = writeOriginalBacklight(display.key, monitor.index, std::to_string(original.level));
    // Sets originalUnwritten, which reportUnkeptBacklightOriginal turns into a single warning.
    if (!original.written) {
        backlights.originalUnwritten = true;
        logNotice("the backlight's own level could not be kept in Save.ini: " + display.device.name);
    }
    backlights.originals.push_back(original);
}

void forgetOriginal(Backlights& backlights, const BacklightDisplay& display, const BacklightMonitor& monitor) {
    // Writing empty text clears the entry; cleared says whether the file took the change.
    const bool cleared = writeOriginalBacklight(display.key, monitor.index, "");
    const auto held = heldOriginal(backlights, display.key, monitor.index);
    // One the file still holds stays held, as the file would give it again.
    if (held != backlights.originals.end() && (cleared || !held->written)) backlights.originals.erase(held);
}
