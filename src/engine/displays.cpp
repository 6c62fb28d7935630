#include "engine/displays.h"

#include <algorithm>

#include "platform/clock.h"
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

void closeContext(Display& display) {
    if (display.context) closeDisplay(display.name, display.context);
    display.context = nullptr;
}

bool openContext(Display& display) {
    if (!display.context) display.context = openDisplay(display.name);
    return display.context != nullptr;
}

// Its own ramp: usable only when read and not all zero. A display that is
// not written keeps no context.
bool readOwnRamp(Display& display) {
    display.usable = readDisplay(display, display.original) && !isAllZero(display.original);
    if (!display.usable) {
        display.original = {};
        closeContext(display);
    }
    display.target = display.original;
    display.shown = display.original;
    return display.usable;
}

// What the enumeration says of a display: its names and its monitor's place.
void takeDeviceDetails(Display& display, const DisplayDevice& device) {
    display.name = device.name;
    display.primary = device.primary;
    display.monitorName = device.monitorName;
    display.area = device.area;
}

Display firstSight(const DisplayDevice& device) {
    Display display;
    display.key = displayKeyOf(device);
    takeDeviceDetails(display, device);
    display.present = true;
    readOwnRamp(display);
    return display;
}

enum class Attempt { taken, refused };

// One write and the read that checks it; what was read is what it shows now.
// A context that can neither write nor read is made afresh for the next time:
// it may have gone stale with a display change.
Attempt writeAndCheck(Display& display, const GammaRamp& ramp) {
    if (!openContext(display)) return Attempt::refused;
    const bool accepted = setDeviceGammaRamp(display.context, ramp.data());
    GammaRamp readBack{};
    if (!getDeviceGammaRamp(display.context, readBack.data())) {
        if (!accepted) {
            closeContext(display);
            openContext(display);
            return Attempt::refused;
        }
        display.shown = ramp;
        return Attempt::taken;
    }
    display.shown = readBack;
    return accepted && sameOnDisplay(readBack, ramp) ? Attempt::taken : Attempt::refused;
}

// The target, checked; when refused outside the band, its band form instead.
WriteOutcome writeChecked(Display& display, const GammaRamp& bandForm) {
    const GammaRamp& wanted = display.target;
    const bool outsideBand = !withinAcceptedBand(wanted);
    // The display's own ramp is always tried as it is: it may have been put
    // there by a way that is not bound to the band.
    const bool straightToTheBand = display.bandOnly && outsideBand && wanted != display.original;
    if (!straightToTheBand) {
        if (writeAndCheck(display, wanted) == Attempt::taken) return WriteOutcome::taken;
        if (!outsideBand) return WriteOutcome::refused;
    }
    // As much of the adjustment as Windows allows, instead of nothing.
    if (writeAndCheck(display, bandForm) == Attempt::taken) {
        display.bandOnly = true;
        return WriteOutcome::takenInBand;
    }
    return WriteOutcome::refused;
}

// Before a write that changes a display: the originals go to disk, unless the
// record there already holds them or belongs to a run this one could not read.
void storeRecordIfNeeded(DisplaySet& set) {
    if (set.recordCurrent || set.recordPath.empty() || set.recordHeldElsewhere) return;
    std::vector<RecordedDisplay> current;
    for (const Display& display : set.displays) {
        if (display.usable && !isLeftAlone(set, display)) current.push_back({display.key, display.original});
    }
    if (!replaceFile(set.recordPath, encodeRecord(entriesToStore(current, set.carried, secondsSinceEpoch()))))
        set.recordNotStored = true;
    // Also when that failed: one try per change of the originals, not a disk
    // write per adjustment.
    set.recordCurrent = true;
}

// A display's own ramp under every display's offsets with its own correction.
GammaRamp offsetsRampOf(const DisplaySet& set, const Display& display) {
    const int correction = settingsOfDisplay(set.perDisplay, display.key).correction;
    return computeRamp(display.original, correctedOffsets(set.offsets, correction));
}

// What the program asks of a display: its offsets' ramp warmed to the colour
// temperature (at 6500 K and no correction the offsets' ramp bit for bit);
// nothing of one left alone.
GammaRamp targetOf(const DisplaySet& set, const Display& display) {
    if (isLeftAlone(set, display)) return display.original;
    return warmedRamp(offsetsRampOf(set, display), factorsForColourTemperature(set.colourTemperature));
}

// What a display that refuses its target outside the band gets instead, made
// afresh from its own ramp each time: nothing of an earlier refusal goes into
// it. A target that is not the adjustment (its own ramp at a close, or a
// leftover undone) is moved into the band as it stands.
GammaRamp bandFormOf(const DisplaySet& set, const Display& display) {
    if (display.target != targetOf(set, display)) return nearestAcceptedRamp(display.target);
    return warmedRampWithinBand(offsetsRampOf(set, display), factorsForColourTemperature(set.colourTemperature));
}

void retarget(DisplaySet& set) {
    for (Display& display : set.displays) {
        const GammaRamp target = targetOf(set, display);
        if (target != display.target) display.settled = false;
        display.target = target;
    }
}

// The displays that went away, those of the same device name first: a device
// back under a new key is one of them.
std::vector<std::size_t> vanishedDisplays(const DisplaySet& set, const std::string& name) {
    std::vector<std::size_t> sameName, others;
    for (std::size_t i = 0; i < set.displays.size(); ++i) {
        const Display& display = set.displays[i];
        // One left alone never showed a ramp of the program's to be known by.
        if (!display.usable || display.present || isLeftAlone(set, display)) continue;
        (display.name == name ? sameName : others).push_back(i);
    }
    sameName.insert(sameName.end(), others.begin(), others.end());
    return sameName;
}

// A display that shows the program's adjustment of a vanished display's
// original is that display: it takes it over, key and all. Its index, if so.
std::optional<std::size_t> takeOverVanished(DisplaySet& set, Display& seen) {
    const std::vector<std::size_t> vanished = vanishedDisplays(set, seen.name);
    std::vector<const GammaRamp*> originals;
    for (std::size_t index : vanished) originals.push_back(&set.displays[index].original);
    const std::optional<std::size_t> match = ownLeftoverOf(originals, seen.original);
    if (!match) return std::nullopt;
    Display& same = set.displays[vanished[*match]];
    closeContext(same);
    same.key = seen.key;
    same.name = seen.name;
    same.primary = seen.primary;
    same.monitorName = seen.monitorName;
    same.area = seen.area;
    same.context = seen.context;
    same.shown = seen.original;
    same.present = true;
    same.settled = false;
    same.everAdjusted = true;
    return vanished[*match];
}

// A display recorded by an earlier run that was killed: judged as at start,
// by its key (an entry made on the whole screen is the primary display), or
// by showing the program's adjustment of the recorded original. True when it
// shows a leftover of the program's own.
bool judgeAgainstCarried(DisplaySet& set, Display& display) {
    auto carried = std::find_if(set.carried.begin(), set.carried.end(),
                                [&](const RecordedDisplay& entry) { return entry.key == display.key; });
    if (carried == set.carried.end() && display.primary)
        carried = std::find_if(set.carried.begin(), set.carried.end(),
                               [](const RecordedDisplay& entry) { return entry.key.empty(); });
    if (carried != set.carried.end()) {
        const RecordedDisplay recorded = *carried;
        if (!display.usable) return false;  // judged when it can be read
        set.carried.erase(carried);
        switch (classifyShownRamp(recorded.original, display.original)) {
        case ShownRamp::original: display.original = recorded.original; return false;
        case ShownRamp::ownAdjustment:
            display.original = recorded.original;
            display.everAdjusted = true;
            return true;
        case ShownRamp::foreign: return false;  // another program's since: its own now
        }
        return false;
    }
    if (!display.usable) return false;
    std::vector<const GammaRamp*> originals;
    for (const RecordedDisplay& entry : set.carried) originals.push_back(&entry.original);
    const std::optional<std::size_t> match = ownLeftoverOf(originals, display.original);
    if (!match) return false;
    display.original = set.carried[*match].original;
    display.everAdjusted = true;
    set.carried.erase(set.carried.begin() + static_cast<std::ptrdiff_t>(*match));
    return true;
}

// Displays of the set read for the first time in the run, later than their
// first sight: each is judged as a display that comes is, against the
// displays that went away and the record (a display that went away and is
// this one takes its place in the set), and is asked what every display is.
void judgeFirstReads(DisplaySet& set, const std::vector<std::string>& keys) {
    if (keys.empty()) return;
    set.recordCurrent = false;
    for (const std::string& key : keys) {
        Display* display = findByKey(set, key);
        display->settled = false;
        // Left alone: its ramp is its own, whatever the record says.
        if (isLeftAlone(set, *display)) continue;
        if (takeOverVanished(set, *display)) {
            // Its context went over to the display it is.
            set.displays.erase(set.displays.begin() + (display - set.displays.data()));
            continue;
        }
        judgeAgainstCarried(set, *display);
    }
    retarget(set);
    keepOriginalsForCrash(set);
}

// Nothing could be read at all, not even through the whole screen's context:
// the displays are enumerated and read again, the whole screen last, as at start.
void captureAgain(DisplaySet& set) {
    std::vector<Display> seen;
    for (const DisplayDevice& device : distinctDevices(listDisplays())) seen.push_back(firstSight(device));
    if (std::any_of(seen.begin(), seen.end(), [](const Display& display) { return display.usable; })) {
        set.displays = std::move(seen);  // the whole screen's entry was never read: it holds no context
        set.wholeScreenOnly = false;
    } else {
        readOwnRamp(set.displays.front());
    }
}

bool unread(const Display& display) {
    return display.present && !display.usable;
}

// One more try for each display present whose own ramp has not been read, at
// most one per event (the shell allows the next when an event ends); those
// read now are judged. The keys of those read now.
std::vector<std::string> readUnreadDisplays(DisplaySet& set) {
    if (set.unreadTried || std::none_of(set.displays.begin(), set.displays.end(), unread)) return {};
    set.unreadTried = true;
    std::vector<std::string> readNow;
    if (set.wholeScreenOnly) {
        // Only while nothing was read: a whole screen that was stays for the run.
        captureAgain(set);
        for (const Display& display : set.displays) {
            if (display.usable) readNow.push_back(display.key);
        }
    } else {
        for (Display& display : set.displays) {
            if (unread(display) && readOwnRamp(display)) readNow.push_back(display.key);
        }
    }
    judgeFirstReads(set, readNow);
    return readNow;
}

// Each of these displays gets its target where it does not show it yet,
// unless nothing may be written now.
void writeWhereOwed(DisplaySet& set, const std::vector<std::string>& keys) {
    if (paused(set.keeper)) return;
    for (const std::string& key : keys) {
        Display* display = findByKey(set, key);
        if (display && isWritten(set, *display) && !sameOnDisplay(display->shown, display->target))
            writeTarget(set, *display);
    }
}

}  // namespace

bool readDisplay(Display& display, GammaRamp& ramp) {
    return openContext(display) && getDeviceGammaRamp(display.context, ramp.data());
}

void captureDisplays(DisplaySet& set) {
    for (Display& display : set.displays) closeContext(display);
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
    set.unreadTried = true;  // this event's try
    keepOriginalsForCrash(set);
}

WriteOutcome writeTarget(DisplaySet& set, Display& display) {
    // Every path skips a display left alone before it gets here; should a new
    // one not, the display still sees nothing.
    if (isLeftAlone(set, display)) return WriteOutcome::refused;
    display.settled = true;
    const DisplayContext contextBefore = display.context;
    bool becameAdjusted = false;
    if (display.target != display.original) {
        storeRecordIfNeeded(set);
        becameAdjusted = !display.everAdjusted;
        display.everAdjusted = true;
    }
    const WriteOutcome outcome = writeChecked(display, bandFormOf(set, display));
    display.refused = outcome == WriteOutcome::refused;
    if (becameAdjusted || display.context != contextBefore) keepOriginalsForCrash(set);
    return outcome;
}

bool isAdjusted(const DisplaySet& set) {
    return std::any_of(set.displays.begin(), set.displays.end(), [&](const Display& display) {
        return isWritten(set, display) && display.target != display.original;
    });
}

void applyOffsets(DisplaySet& set, ChannelOffsets offsets) {
    readUnreadDisplays(set);  // written below with the rest
    set.offsets = offsets;
    for (Display& display : set.displays) {
        display.target = targetOf(set, display);
        display.settled = false;
    }
    if (!paused(set.keeper)) {
        for (Display& display : set.displays) {
            if (isWritten(set, display)) writeTarget(set, display);
        }
    }
    keepAfterAdjustment(set.keeper, isAdjusted(set));
}

void applyColourTemperature(DisplaySet& set, int kelvin) {
    set.colourTemperature = kelvin;
    applyOffsets(set, set.offsets);
}

void restoreDisplays(DisplaySet& set) {
    stopKeeping(set.keeper);
    std::vector<RecordedDisplay> unrestored;
    for (Display& display : set.displays) {
        // Left alone: not even its own ramp is written, and no record is kept for it.
        if (!display.usable || isLeftAlone(set, display)) continue;
        display.target = display.original;
        // Never adjusted in this run: whatever another program put there since stays.
        if (!display.everAdjusted) continue;
        if (display.present && writeTarget(set, display) == WriteOutcome::taken) {
            display.everAdjusted = false;
        } else {
            // Only a display that may still show the program's ramp keeps its record.
            unrestored.push_back({display.key, display.original});
        }
    }
    keepOriginalsForCrash(set);
    for (Display& display : set.displays) {
        if (!display.everAdjusted) closeContext(display);
    }
    if (set.recordPath.empty() || set.recordHeldElsewhere) return;
    if (unrestored.empty() && set.carried.empty()) {
        removeFile(set.recordPath);
    } else {
        if (!replaceFile(set.recordPath, encodeRecord(entriesToStore(unrestored, set.carried, secondsSinceEpoch()))))
            set.recordNotStored = true;
    }
    set.recordCurrent = false;
}

void keepOriginalsForCrash(const DisplaySet& set) {
    std::vector<RampToRestore> ramps;
    for (const Display& display : set.displays) {
        const bool shownByTheProgram = isWritten(set, display) || display.ownRampOwed;
        if (shownByTheProgram && display.everAdjusted && display.context)
            ramps.push_back({display.context, display.original});
    }
    keepRampsForCrash(ramps);
}

void readDisplaysNotReadYet(DisplaySet& set) {
    writeWhereOwed(set, readUnreadDisplays(set));
}

void allowAnotherRead(DisplaySet& set) {
    set.unreadTried = false;
}

void refreshDisplays(DisplaySet& set) {
    if (set.wholeScreenOnly) {
        // Stays on the whole screen for the run, once that could be read.
        readDisplaysNotReadYet(set);
        return;
    }
    std::vector<DisplayDevice> devices = distinctDevices(listDisplays());
    if (devices.empty()) return;  // nothing to go by: keep what is known
    std::vector<std::string> presentBefore;
    // The contexts go now: a crash meanwhile must not be handed closed ones.
    keepRampsForCrash({});
    for (Display& display : set.displays) {
        if (display.present) presentBefore.push_back(display.key);
        display.present = false;
        // Made afresh below for what is there: names and devices may have moved.
        closeContext(display);
    }
    std::vector<std::string> showingOwnRamp;  // by key: a display read late may take another's place
    std::vector<std::string> readNow;
    // Every display present gets one try to be read in this event: a new
    // one at its first sight, a known one not read yet below.
    const bool mayReadAgain = !set.unreadTried;
    set.unreadTried = true;
    for (const DisplayDevice& device : devices) {
        const std::string key = displayKeyOf(device);
        if (Display* display = findByKey(set, key)) {
            takeDeviceDetails(*display, device);
            display->present = true;
            if (!display->usable) {
                if (mayReadAgain && readOwnRamp(*display)) readNow.push_back(key);
                continue;
            }
            openContext(*display);
            if (std::find(presentBefore.begin(), presentBefore.end(), key) != presentBefore.end()) continue;
            if (isLeftAlone(set, *display)) continue;  // nothing of the program's to look for
            // Back after an absence: it keeps its original, whatever Windows
            // put on it meanwhile, and gets it back at close if the run
            // adjusted it. At neutral it is owed nothing but the removal of a
            // ramp of the program's own.
            display->settled = display->target == display->original;
            GammaRamp now{};
            if (readDisplay(*display, now)) {
                display->shown = now;
                if (classifyShownRamp(display->original, now) == ShownRamp::ownAdjustment)
                    showingOwnRamp.push_back(key);
            }
            continue;
        }
        Display seen = firstSight(device);
        seen.settled = false;
        set.recordCurrent = false;
        // Left alone, it is no other display and no leftover: its ramp is its own.
        const bool leftAlone = isLeftAlone(set, seen);
        if (seen.usable && !leftAlone) {
            if (std::optional<std::size_t> same = takeOverVanished(set, seen)) {
                showingOwnRamp.push_back(set.displays[*same].key);
                continue;
            }
        }
        const bool leftover = !leftAlone && judgeAgainstCarried(set, seen);
        set.displays.push_back(seen);
        if (leftover) showingOwnRamp.push_back(seen.key);
    }
    judgeFirstReads(set, readNow);
    retarget(set);
    keepOriginalsForCrash(set);
    // A display that took another's original over may need no write: the
    // record must follow all the same.
    if (isAdjusted(set)) storeRecordIfNeeded(set);
    // A ramp the program left must not outlast the adjustment that made it.
    if (paused(set.keeper)) return;
    showingOwnRamp.insert(showingOwnRamp.end(), readNow.begin(), readNow.end());
    writeWhereOwed(set, showingOwnRamp);
}

bool isLeftAlone(const DisplaySet& set, const Display& display) {
    return !display.key.empty() && settingsOfDisplay(set.perDisplay, display.key).leftAlone;
}

bool isWritten(const DisplaySet& set, const Display& display) {
    return display.usable && display.present && !isLeftAlone(set, display) && !display.paused;
}

void showOwnRamp(DisplaySet& set, Display& display) {
    if (paused(set.keeper)) {
        display.ownRampOwed = true;
        return;
    }
    display.ownRampOwed = false;
    GammaRamp now{};
    if (readDisplay(display, now) && !sameOnDisplay(now, display.shown)) {
        // Not the program's ramp any more: whoever put it there keeps it, also at close.
        display.shown = now;
        display.everAdjusted = false;
        return;
    }
    if (sameOnDisplay(display.shown, display.original)) {
        display.everAdjusted = false;
        return;
    }
    const GammaRamp asked = display.target;
    display.target = display.original;
    const bool taken = writeTarget(set, display) == WriteOutcome::taken;
    display.target = asked;
    // It shows its own ramp: nothing of the program's is left there for a close or a crash to undo.
    if (taken) display.everAdjusted = false;
}

std::vector<const Display*> numberedDisplays(const DisplaySet& set) {
    std::vector<const Display*> numbered;
    for (const Display& display : set.displays) {
        if (display.present) numbered.push_back(&display);
    }
    return numbered;
}

void showChangedTargets(DisplaySet& set) {
    retarget(set);
    if (!paused(set.keeper)) {
        for (Display& display : set.displays) {
            if (isWritten(set, display) && !display.settled) writeTarget(set, display);
        }
    }
    keepAfterAdjustment(set.keeper, isAdjusted(set));
}

void setDisplayCorrection(DisplaySet& set, const std::string& key, int correction) {
    PerDisplaySettings& own = settingsToChange(set.perDisplay, key);
    own.correction = correction;
    ++own.changes;
    readUnreadDisplays(set);  // an adjustment, as a slider's: written below with the rest
    showChangedTargets(set);
}

bool setDisplayLeftAlone(DisplaySet& set, const std::string& key, bool leftAlone) {
    PerDisplaySettings& own = settingsToChange(set.perDisplay, key);
    ++own.changes;
    if (own.leftAlone == leftAlone) return true;
    Display* display = findByKey(set, key);
    bool ownRampBack = true;
    if (leftAlone) {
        if (display && display->usable && display->present && display->everAdjusted) {
            // Its own ramp first, as at close; nothing is written while the session is paused.
            display->target = display->original;
            ownRampBack = !paused(set.keeper) && writeTarget(set, *display) == WriteOutcome::taken;
        }
        if (display && !ownRampBack) {
            // It may still show the program's ramp: the record keeps its
            // original for whoever takes it back.
            std::erase_if(set.carried, [&](const RecordedDisplay& entry) { return entry.key == key; });
            set.carried.push_back({key, display->original});
        }
        own.leftAlone = true;
        if (display) {
            display->target = display->original;
            display->settled = true;
            display->refused = false;
            display->everAdjusted = false;
            closeContext(*display);  // a display that is not written keeps no context
        }
        // The record on disk may hold its entry of this run: written again without it.
        if (set.recordCurrent) {
            set.recordCurrent = false;
            storeRecordIfNeeded(set);
        }
        keepOriginalsForCrash(set);
    } else {
        own.leftAlone = false;
        // Whatever it shows now is its own, unless the record says otherwise:
        // judged as a display that comes.
        if (display && display->present && readOwnRamp(*display)) {
            judgeFirstReads(set, {key});
            writeWhereOwed(set, {key});
        }
    }
    keepAfterAdjustment(set.keeper, isAdjusted(set));
    return ownRampBack;
}

std::vector<ScreenRect> leftAloneAreas(const DisplaySet& set) {
    std::vector<ScreenRect> areas;
    for (const Display& display : set.displays) {
        if (display.present && (isLeftAlone(set, display) || display.paused)) areas.push_back(display.area);
    }
    return areas;
}
