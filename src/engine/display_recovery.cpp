#include "engine/display_recovery.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/storage.h"

namespace {

// The display a record entry stands for. An entry made while the whole
// screen stood in (no key) is the display that context reaches: the primary
// one. A display left alone is not judged: its entry waits, as one of a
// display not connected does, until it is taken back.
Display* usableDisplayOf(DisplaySet& set, const std::string& key) {
    for (Display& display : set.displays) {
        if (!isWritten(set, display)) continue;
        if (display.key == key || (key.empty() && display.primary)) return &display;
    }
    return nullptr;
}

}  // namespace

RecoveryReport recoverFromRecord(DisplaySet& set) {
    RecoveryReport report;
    const std::int64_t now = secondsSinceEpoch();
    const RecordReading reading = readRecord(set.recordPath, now);
    switch (reading.state) {
    case RecordReading::State::none:
    case RecordReading::State::intact: break;
    case RecordReading::State::damaged:
        // Not ours, or torn: nothing in it can be trusted. The next adjusted
        // write stores a sound one.
        removeFile(set.recordPath);
        break;
    case RecordReading::State::unreadable:
        // It may hold the only copy of the true originals: neither replaced
        // nor removed in this run, so a later start can still use it.
        set.recordHeldElsewhere = true;
        report.recordUnreadable = true;
        break;
    }

    std::vector<Display*> judged;
    std::vector<Display*> leftovers;
    for (const RecordedDisplay& entry : reading.entries) {
        Display* display = usableDisplayOf(set, entry.key);
        if (!display) {
            set.carried.push_back(entry);  // not here, or not readable: judged when it is
            continue;
        }
        judged.push_back(display);
        switch (classifyShownRamp(entry.original, display->original)) {
        case ShownRamp::original: display->original = entry.original; break;
        case ShownRamp::ownAdjustment:
            display->original = entry.original;
            display->everAdjusted = true;  // its record goes only once it is back
            leftovers.push_back(display);
            break;
        case ShownRamp::foreign: break;  // another program's ramp since: the display's own now
        }
        display->target = display->original;
    }
    for (Display& display : set.displays) {
        if (!isWritten(set, display)) continue;
        if (std::find(judged.begin(), judged.end(), &display) != judged.end()) continue;
        // The same device under another key (a dock, a swapped cable) shows
        // the program's adjustment of its recorded original.
        std::vector<const GammaRamp*> originals;
        for (const RecordedDisplay& entry : set.carried) originals.push_back(&entry.original);
        if (const std::optional<std::size_t> match = ownLeftoverOf(originals, display.original)) {
            display.original = set.carried[*match].original;
            display.target = display.original;
            display.everAdjusted = true;
            leftovers.push_back(&display);
            set.carried.erase(set.carried.begin() + static_cast<std::ptrdiff_t>(*match));
            continue;
        }
        if (mayBeALeftover(display.original)) report.mayBeLeftovers.push_back(display.name);
    }
    set.recordCurrent = false;
    keepOriginalsForCrash(set);
    if (reading.state != RecordReading::State::intact) return report;
    if (leftovers.empty()) {
        if (set.carried.empty()) {
            removeFile(set.recordPath);
        } else {
            if (!replaceFile(set.recordPath, encodeRecord(entriesToStore({}, set.carried, now))))
                set.recordNotStored = true;
        }
        return report;
    }
    // The record stays until these are back: a kill now finds the same originals.
    for (Display* display : leftovers) writeTarget(set, *display);
    return report;
}
