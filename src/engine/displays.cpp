#include "engine/displays.h"

#include <algorithm>
#include <optional>

#include "engine/display_context.h"
#include "engine/recovery.h"
#include "platform/storage.h"

namespace {

Display* findByKey(DisplaySet& set, const std::string& key) {
    for (Display& display : set.displays) {
        if (display.key == key) return &display;
    }
    return nullptr;
}

// Displays that share a device show one ramp: the first of them stands for all.
std::vector<DisplayDevice> distinctDevices(std::vector<DisplayDevice> devices) {
    std::vector<DisplayDevice> distinct;
    for (DisplayDevice& device : devices) {
        bool seen = std::any_of(distinct.begin(), distinct.end(),
                                [&](const DisplayDevice& other) { return other.name == device.name; });
        if (!seen && !device.name.empty()) distinct.push_back(std::move(device));
    }
    return distinct;
}

// Its own ramp: usable only when read and not all zero.
Display firstSight(const DisplayDevice& device) {
    Display display;
    display.key = device.key.empty() ? device.name : device.key;
    display.name = device.name;
    display.present = true;
    display.usable = readDisplay(display, display.original) && !isAllZero(display.original);
    if (!display.usable) display.original = {};
    display.target = display.original;
    display.shown = display.original;
    return display;
}

bool writeAndReadBack(const Display& display, const GammaRamp& ramp, GammaRamp& readBack) {
    ScopedDisplayContext context(display.name);
    if (!context) return false;
    const bool accepted = setDeviceGammaRamp(context.get(), ramp.data());
    const bool read = getDeviceGammaRamp(context.get(), readBack.data());
    return accepted && read && sameOnDisplay(readBack, ramp);
}

void retarget(DisplaySet& set) {
    for (Display& display : set.displays) {
        const GammaRamp target = computeRamp(display.original, set.offsets);
        if (target != display.target) display.settled = false;
        display.target = target;
    }
}

}  // namespace

bool readDisplay(const Display& display, GammaRamp& ramp) {
    ScopedDisplayContext context(display.name);
    return context && getDeviceGammaRamp(context.get(), ramp.data());
}

void captureDisplays(DisplaySet& set) {
    set.displays.clear();
    set.wholeScreenOnly = false;
    for (const DisplayDevice& device : distinctDevices(listDisplays())) set.displays.push_back(firstSight(device));
    const bool anyUsable = std::any_of(set.displays.begin(), set.displays.end(),
                                       [](const Display& display) { return display.usable; });
    if (anyUsable) return;
    // Some desktops enumerate nothing that can be read; the desktop's own
    // context may still reach the display.
    set.displays.clear();
    set.wholeScreenOnly = true;
    set.displays.push_back(firstSight(DisplayDevice{}));
    set.displays.back().key.clear();
}

WriteOutcome writeTarget(DisplaySet& set, Display& display) {
    display.settled = true;
    display.refused = false;
    const GammaRamp& wanted = display.target;
    if (wanted != display.original) {
        storeRecordIfNeeded(set);
        display.everAdjusted = true;
    }

    GammaRamp readBack{};
    const bool outsideBand = !withinAcceptedBand(wanted);
    // The display's own ramp is always tried as it is: it may have been put
    // there by a way that is not bound to the band.
    const bool straightToTheBand = display.bandOnly && outsideBand && wanted != display.original;
    if (!straightToTheBand) {
        if (writeAndReadBack(display, wanted, readBack)) {
            display.shown = wanted;
            return WriteOutcome::taken;
        }
        if (!outsideBand) {
            display.refused = true;
            display.shown = readBack;
            return WriteOutcome::refused;
        }
    }
    // As much of the adjustment as Windows allows, instead of nothing.
    const GammaRamp inBand = nearestAcceptedRamp(wanted);
    if (writeAndReadBack(display, inBand, readBack)) {
        display.bandOnly = true;
        display.shown = inBand;
        return WriteOutcome::takenInBand;
    }
    display.refused = true;
    display.shown = readBack;
    return WriteOutcome::refused;
}

bool isAdjusted(const DisplaySet& set) {
    return std::any_of(set.displays.begin(), set.displays.end(), [](const Display& display) {
        return display.usable && display.present && display.target != display.original;
    });
}

void applyOffsets(DisplaySet& set, ChannelOffsets offsets) {
    set.offsets = offsets;
    for (Display& display : set.displays) {
        display.target = computeRamp(display.original, offsets);
        display.settled = false;
    }
    if (!set.keeper.paused) {
        for (Display& display : set.displays) {
            if (display.usable && display.present) writeTarget(set, display);
        }
    }
    keepAfterAdjustment(set);
}

void restoreDisplays(DisplaySet& set) {
    stopKeeping(set);
    // Only a display that may still show the program's ramp keeps its record.
    std::vector<RecordedDisplay> unrestored = set.carried;
    for (Display& display : set.displays) {
        if (!display.usable) continue;
        display.target = display.original;
        const bool restored = display.present && writeTarget(set, display) == WriteOutcome::taken;
        if (!restored && display.everAdjusted) unrestored.push_back({display.key, display.original});
    }
    if (set.recordPath.empty()) return;
    if (unrestored.empty()) {
        removeFile(set.recordPath);
    } else {
        replaceFile(set.recordPath, encodeRecord(unrestored));
    }
    set.recordCurrent = false;
}

void restoreDisplaysAfterCrash(const DisplaySet& set) noexcept {
    for (const Display& display : set.displays) {
        if (!display.usable || !display.present) continue;
        DisplayContext context = openDisplay(display.name);
        if (!context) continue;
        setDeviceGammaRamp(context, display.original.data());
        closeDisplay(display.name, context);
    }
}

void refreshDisplays(DisplaySet& set) {
    if (set.wholeScreenOnly) return;  // stays on the whole screen for the run
    std::vector<DisplayDevice> devices = distinctDevices(listDisplays());
    if (devices.empty()) return;  // nothing to go by: keep what is known
    std::vector<std::string> presentBefore;
    for (Display& display : set.displays) {
        if (display.present) presentBefore.push_back(display.key);
        display.present = false;
    }
    std::vector<std::size_t> showingOwnRamp;
    for (const DisplayDevice& device : devices) {
        const std::string key = device.key.empty() ? device.name : device.key;
        Display* display = findByKey(set, key);
        std::optional<GammaRamp> recorded;
        if (display) {
            display->name = device.name;
            display->present = true;
            if (std::find(presentBefore.begin(), presentBefore.end(), key) != presentBefore.end()) continue;
            recorded = display->original;  // back after an absence
        } else {
            set.displays.push_back(firstSight(device));
            display = &set.displays.back();
            set.recordCurrent = false;
            auto carried = std::find_if(set.carried.begin(), set.carried.end(),
                                        [&](const RecordedDisplay& entry) { return entry.key == key; });
            if (carried != set.carried.end()) {
                recorded = carried->original;
                set.carried.erase(carried);
            }
        }
        display->settled = false;
        GammaRamp now{};
        if (!recorded || !display->usable || !readDisplay(*display, now)) continue;
        // The original, or the program's own ramp, keep the recorded original;
        // anything else is the display's original from now on.
        display->shown = now;
        switch (classifyShownRamp(*recorded, now)) {
        case ShownRamp::original: display->original = *recorded; break;
        case ShownRamp::ownAdjustment:
            display->original = *recorded;
            showingOwnRamp.push_back(static_cast<std::size_t>(display - set.displays.data()));
            break;
        case ShownRamp::foreign:
            display->original = now;
            set.recordCurrent = false;
            break;
        }
    }
    retarget(set);
    // A ramp the program left must not outlast the adjustment that made it.
    if (set.keeper.paused) return;
    for (std::size_t index : showingOwnRamp) {
        Display& display = set.displays[index];
        if (!sameOnDisplay(display.shown, display.target)) writeTarget(set, display);
    }
}
