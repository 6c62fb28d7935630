#include "engine/recovery.h"

#include <algorithm>
#include <array>

#include "platform/clock.h"
#include "platform/crash.h"
#include "platform/storage.h"

namespace {

constexpr std::array<std::uint8_t, 4> magic{'C', 'H', 'G', 'R'};
constexpr std::uint32_t version = 2;
constexpr std::uint32_t versionWithoutTimes = 1;
constexpr std::uint32_t longestKey = 1024;
constexpr std::size_t checksumSize = 8;

// A record held open by another program is usually free again within a second.
constexpr int readAttempts = 4;
constexpr unsigned pauseBetweenReadsMilliseconds = 250;

// FNV-1a: enough to tell a torn or edited file from an intact one.
std::uint64_t checksum(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

void put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool take(std::size_t count, std::span<const std::uint8_t>& taken) {
        if (bytes_.size() - at_ < count) return false;
        taken = bytes_.subspan(at_, count);
        at_ += count;
        return true;
    }
    bool number(int size, std::uint64_t& value) {
        std::span<const std::uint8_t> taken;
        if (!take(static_cast<std::size_t>(size), taken)) return false;
        value = 0;
        for (int i = size - 1; i >= 0; --i) value = (value << 8) | taken[static_cast<std::size_t>(i)];
        return true;
    }
    std::size_t position() const { return at_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

bool expired(const RecordedDisplay& entry, std::int64_t now) {
    return entry.lastSeen != 0 && now - entry.lastSeen > recordEntryLifetimeSeconds;
}

}  // namespace

std::string recordLocation() {
    const std::string folder = localDataFolder("澄晖屏幕亮度调节器");
    return folder.empty() ? std::string() : folder + "\\original-ramps.bin";
}

std::vector<std::uint8_t> encodeRecord(const std::vector<RecordedDisplay>& displays) {
    const std::size_t count = std::min(displays.size(), mostRampsKept);
    std::vector<std::uint8_t> out(magic.begin(), magic.end());
    put(out, version, 4);
    put(out, count, 4);
    for (std::size_t n = 0; n < count; ++n) {
        const RecordedDisplay& display = displays[n];
        put(out, display.key.size(), 4);
        out.insert(out.end(), display.key.begin(), display.key.end());
        put(out, static_cast<std::uint64_t>(display.lastSeen), 8);
        for (std::uint16_t entry : display.original) put(out, entry, 2);
    }
    put(out, checksum(out), 8);
    return out;
}

std::optional<std::vector<RecordedDisplay>> decodeRecord(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < checksumSize) return std::nullopt;
    const std::span<const std::uint8_t> body = bytes.first(bytes.size() - checksumSize);
    Reader tail(bytes.last(checksumSize));
    std::uint64_t stored = 0;
    if (!tail.number(8, stored) || stored != checksum(body)) return std::nullopt;

    Reader reader(body);
    std::span<const std::uint8_t> header;
    std::uint64_t recordVersion = 0, count = 0;
    if (!reader.take(magic.size(), header) || !std::equal(header.begin(), header.end(), magic.begin())) return std::nullopt;
    if (!reader.number(4, recordVersion) || (recordVersion != version && recordVersion != versionWithoutTimes))
        return std::nullopt;
    if (!reader.number(4, count) || count > mostRampsKept) return std::nullopt;
    std::vector<RecordedDisplay> displays;
    for (std::uint64_t n = 0; n < count; ++n) {
        RecordedDisplay display;
        std::uint64_t keyLength = 0;
        std::span<const std::uint8_t> key;
        if (!reader.number(4, keyLength) || keyLength > longestKey || !reader.take(keyLength, key)) return std::nullopt;
        display.key.assign(key.begin(), key.end());
        if (recordVersion == version) {
            std::uint64_t seen = 0;
            if (!reader.number(8, seen)) return std::nullopt;
            display.lastSeen = static_cast<std::int64_t>(seen);
        }
        for (std::uint16_t& entry : display.original) {
            std::uint64_t value = 0;
            if (!reader.number(2, value)) return std::nullopt;
            entry = static_cast<std::uint16_t>(value);
        }
        displays.push_back(std::move(display));
    }
    if (reader.position() != body.size()) return std::nullopt;
    return displays;
}

RecordReading readRecord(const std::string& path, std::int64_t now) {
    RecordReading reading;
    if (path.empty()) return reading;
    FileContents file = readWholeFile(path);
    for (int attempt = 1; attempt < readAttempts && file.state == FileContents::State::unreadable; ++attempt) {
        pauseMilliseconds(pauseBetweenReadsMilliseconds);
        file = readWholeFile(path);
    }
    switch (file.state) {
    case FileContents::State::absent: return reading;
    case FileContents::State::folder:
        // No run of the program could have stored a record there. The folder
        // is not the program's to remove: a store in its place fails, and is said.
        return reading;
    case FileContents::State::unreadable: reading.state = RecordReading::State::unreadable; return reading;
    // Far larger than any record: not one of ours, so it stands in no later record's way.
    case FileContents::State::tooLarge: reading.state = RecordReading::State::damaged; return reading;
    case FileContents::State::read: break;
    }
    std::optional<std::vector<RecordedDisplay>> entries = decodeRecord(file.bytes);
    if (!entries) {
        reading.state = RecordReading::State::damaged;
        return reading;
    }
    reading.state = RecordReading::State::intact;
    for (RecordedDisplay& entry : *entries) {
        if (!expired(entry, now)) reading.entries.push_back(std::move(entry));
    }
    return reading;
}

std::vector<RecordedDisplay> entriesToStore(std::vector<RecordedDisplay> current,
                                            std::vector<RecordedDisplay> carried, std::int64_t now) {
    for (RecordedDisplay& entry : current) entry.lastSeen = now;
    std::erase_if(carried, [now](const RecordedDisplay& entry) { return expired(entry, now); });
    // Not known is oldest: such an entry comes from before times were kept.
    std::stable_sort(carried.begin(), carried.end(),
                     [](const RecordedDisplay& a, const RecordedDisplay& b) { return a.lastSeen > b.lastSeen; });
    current.insert(current.end(), carried.begin(), carried.end());
    if (current.size() > mostRampsKept) current.resize(mostRampsKept);
    return current;
}
