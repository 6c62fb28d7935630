#pragma once
// The screen after a kill: a ramp outlives the process that wrote it, so the
// next start could take a dimmed ramp for the display's own. Before its first
// adjusted write the program stores each display's original on disk; a clean
// close removes the record; the next start compares what the displays show
// with what the record holds. Everything here decides from plain data; the
// display set does the reading and writing.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/ramp.h"
#include "engine/shown_ramp.h"

// A display's original as kept on disk for after a kill, by its key.
struct RecordedDisplay {
    std::string key;
    GammaRamp original{};
    std::int64_t lastSeen = 0;  // seconds since 1970 when a run last had it; 0: not known
    friend bool operator==(const RecordedDisplay&, const RecordedDisplay&) = default;
};

// Entries of displays not seen for this long are dropped: by then the ramp a
// display shows says nothing about a run of this program.
inline constexpr std::int64_t recordEntryLifetimeSeconds = 30 * 24 * 60 * 60;

// Where the displays' originals wait for the next start after a kill, in the
// user's local application data; empty when there is no such place.
std::string recordLocation();

// The record's bytes: a magic and a version, the displays (key, when last seen
// and 768 entries each), and a checksum of all that, little-endian throughout.
// No more than mostRampsKept displays are written.
std::vector<std::uint8_t> encodeRecord(const std::vector<RecordedDisplay>& displays);
// Nothing unless the bytes are a whole, intact record of this version or the
// one before it (which has no times: its entries read as not known).
std::optional<std::vector<RecordedDisplay>> decodeRecord(std::span<const std::uint8_t> bytes);

struct RecordReading {
    enum class State {
        none,        // no record (also a folder in its place): nothing was left behind
        intact,      // entries holds it, expired entries left out
        damaged,     // torn, edited, too large or not ours: nothing in it can be trusted
        unreadable,  // there, but could not be read: it may be the only copy of the originals
    } state = State::none;
    std::vector<RecordedDisplay> entries;
};
// Reads the record, trying again a few times over a moment when it is there
// but held by another program (a virus scanner, a backup).
RecordReading readRecord(const std::string& path, std::int64_t now);

// What goes to disk: the displays of this run first, then the carried entries
// most recently seen, none expired, no more than mostRampsKept in all.
std::vector<RecordedDisplay> entriesToStore(std::vector<RecordedDisplay> current,
                                            std::vector<RecordedDisplay> carried, std::int64_t now);
