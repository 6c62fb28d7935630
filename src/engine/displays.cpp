#include "engine/displays.h"

#include <algorithm>

#include "engine/display_context.h"
#include "engine/recovery.h"
#include "platform/crash.h"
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

std::string keyOf(const DisplayDevice& device) {
    return device.key.empty() ? device.name : device.key;
}

// Its own ramp: usable only when read and not all zero.
Display firstSight(const DisplayDevice& device) {
    Display display;
    display.key = keyOf(device);
    display.name = device.name;
    display.primary = device.primary;
    display.present = true;
    display.usable = readDisplay(display, display.original) && !isAllZero(display.original);
    if (!display.usable) display.original = {};
    display.target = display.original;
    display.shown = display.original;
    return display;
}

enum class Attempt { taken, refused };

// One write and the read that checks it; what was read is what it shows now.
Attempt writeAndCheck(Display& display, const GammaRamp& ramp) {
    ScopedDisplayContext context(display.name);
    if (!context) return Attempt::refused;
    const bool accepted = setDeviceGammaRamp(context.get(), ramp.data());
    GammaRamp readBack{};
    if (!getDeviceGammaRamp(context.get(), readBack.data())) {
        if (!accepted) return Attempt::refused;
        display.shown = ramp;
        return Attempt::taken;
    }
    display.shown = readBack;
    return accepted && sameOnDisplay(readBack, ramp) ? Attempt::taken : Attempt::refused;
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
    if (!anyUsable) {
        // Some desktops enumerate nothing that can be read; the desktop's own
        // context may still reach the display.
        set.displays.clear();
        set.wholeScreenOnly = true;
        DisplayDevice wholeScreen;
        wholeScreen.primary = true;
        set.displays.push_back(firstSight(wholeScreen));
    }
    keepOriginalsForCrash(set);
}

WriteOutcome writeTarget(DisplaySet& set, Display& display) {
    display.settled = true;
    display.refused = false;
    const GammaRamp& wanted = display.target;
    if (wanted != display.original) {
        storeRecordIfNeeded(set);
        display.everAdjusted = true;
    }

    const bool outsideBand = !withinAcceptedBand(wanted);
    // The display's own ramp is always tried as it is: it may have been put
    // there by a way that is not bound to the band.
    const bool straightToTheBand = display.bandOnly && outsideBand && wanted != display.original;
    if (!straightToTheBand) {
        if (writeAndCheck(display, wanted) == Attempt::taken) return WriteOutcome::taken;
        if (!outsideBand) {
            display.refused = true;
            return WriteOutcome::refused;
        }
    }
    // As much of the adjustment as Windows allows, instead of nothing.
    if (writeAndCheck(display, nearestAcceptedRamp(wanted)) == Attempt::taken) {
        display.bandOnly = true;
        return WriteOutcome::takenInBand;
    }
    display.refused = true;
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
    if (!paused(set.keeper)) {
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

void keepOriginalsForCrash(const DisplaySet& set) {
    std::vector<RampToRestore> ramps;
    for (const Display& display : set.displays) {
        if (display.usable && display.present) ramps.push_back({display.name, display.original});
    }
    keepRampsForCrash(ramps);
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
        const std::string key = keyOf(device);
        Display* display = findByKey(set, key);
        if (display) {
            display->name = device.name;
            display->primary = device.primary;
            display->present = true;
            if (std::find(presentBefore.begin(), presentBefore.end(), key) != presentBefore.end()) continue;
            // Back after an absence: it keeps its original, whatever Windows
            // put on it meanwhile, and gets it back at close.
            display->settled = false;
            GammaRamp now{};
            if (display->usable && readDisplay(*display, now)) {
                display->shown = now;
                if (classifyShownRamp(display->original, now) == ShownRamp::ownAdjustment)
                    showingOwnRamp.push_back(static_cast<std::size_t>(display - set.displays.data()));
            }
            continue;
        }
        set.displays.push_back(firstSight(device));
        display = &set.displays.back();
        display->settled = false;
        set.recordCurrent = false;
        // A display recorded by an earlier run that was killed: judged as at start.
        auto carried = std::find_if(set.carried.begin(), set.carried.end(),
                                    [&](const RecordedDisplay& entry) { return entry.key == key; });
        if (carried == set.carried.end()) continue;
        const RecordedDisplay recorded = *carried;
        set.carried.erase(carried);
        if (!display->usable) {
            set.carried.push_back(recorded);
            continue;
        }
        switch (classifyShownRamp(recorded.original, display->original)) {
        case ShownRamp::original: display->original = recorded.original; break;
        case ShownRamp::ownAdjustment:
            display->original = recorded.original;
            display->everAdjusted = true;
            showingOwnRamp.push_back(set.displays.size() - 1);
            break;
        case ShownRamp::foreign: break;  // another program's since: its own now
        }
    }
    retarget(set);
    keepOriginalsForCrash(set);
    // A ramp the program left must not outlast the adjustment that made it.
    if (paused(set.keeper)) return;
    for (std::size_t index : showingOwnRamp) {
        Display& display = set.displays[index];
        if (!sameOnDisplay(display.shown, display.target)) writeTarget(set, display);
    }
}
