/*
 * Builds and reads the byte records that carry a command to the running program and bring its
 * reply back. A request holds a magic, a version, the kind, a flag byte and three four-byte
 * values, with every number stored little-endian. A command that names a display uses the second
 * version and adds the display's number, a length byte and the name. decodeRequest accepts a
 * record only when its size matches its version exactly, its kind has a row that is not carried
 * out here, and fitsRow approves the result. A reply is a twelve-byte header followed by at most
 * longestReplyText bytes of text.
 */
#include "command_line/record.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::uint8_t, 4> requestMagic{'C', 'H', 'C', 'L'};
constexpr std::array<std::uint8_t, 4> replyMagic{'C', 'H', 'C', 'A'};
constexpr std::uint16_t version = 1;
constexpr std::uint16_t versionNamingADisplay = 2;
constexpr std::size_t replyHeaderSize = 12;

// Writes the low byte first: 2 in two bytes becomes 02 00, and -10 cast to uint32 goes out as F6
// FF FF FF.
void put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Reads from the highest byte down, which undoes put; callers check the record's size before
// asking for any offset.
std::uint32_t get(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

bool startsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, 4>& magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

}  // namespace

std::vector<std::uint8_t> encodeRequest(const Command& command) {
    // A command with either display field set goes as version 2, and any other command as version
    // 1.
    const bool namesDisplay = command.displayNumber != 0 || !command.displayName.empty();
    std::vector<std::uint8_t> out(requestMagic.begin(), requestMagic.end());
    put(out, namesDisplay ? versionNamingADisplay : version, 2);
    put(out, static_cast<std::uint32_t>(command.kind), 1);
    put(out, command.flag ? 1 : 0, 1);
    for (std::int32_t value : command.values) put(out, static_cast<std::uint32_t>(value), 4);
    if (namesDisplay) {
        // The name is cut to longestDeviceName bytes, so its length fits in the single length
        // byte.
        const std::size_t length = std::min(command.displayName.size(), longestDeviceName);
        put(out, static_cast<std::uint32_t>(command.displayNumber), 4);
        put(out, static_cast<std::uint32_t>(length), 1);
        out.insert(out.end(), command.displayName.begin(), command.displayName.begin() + static_cast<std::ptrdiff_t>(length));
    }
    return out;
}

std::optional<Command> decodeRequest(std::span<const std::uint8_t> bytes, std::span<const CommandRow> table) {
    if (bytes.size() < requestSize || !startsWith(bytes, requestMagic)) return std::nullopt;
    const std::uint32_t recordVersion = get(bytes, 4, 2);
    if (recordVersion == version) {
        if (bytes.size() != requestSize) return std::nullopt;
    } else if (recordVersion == versionNamingADisplay) {
        // The length byte sits just before the name, at displayRequestSize - 1, and the record
        // must end exactly after that many name bytes.
        if (bytes.size() < displayRequestSize || bytes.size() != displayRequestSize + bytes[displayRequestSize - 1])
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    const CommandRow* row = rowOf(static_cast<CommandKind>(bytes[6]), table);
    // A command carried out only here, such as help, is never sent, and the flag byte must be 0 or
    // 1.
    if (!row || row->reach == Reach::here || bytes[7] > 1) return std::nullopt;
    // Each command goes as one version only: the one that carries a display exactly when it names one.
    if ((recordVersion == versionNamingADisplay) != row->namesDisplay) return std::nullopt;
    Command command{row->kind};
    command.flag = bytes[7] == 1;
    for (std::size_t i = 0; i < command.values.size(); ++i)
        command.values[i] = static_cast<std::int32_t>(get(bytes, 8 + 4 * i, 4));
    if (recordVersion == versionNamingADisplay) {
        command.displayNumber = static_cast<std::int32_t>(get(bytes, requestSize, 4));
        const auto name = bytes.subspan(displayRequestSize);
        command.displayName.assign(name.begin(), name.end());
    }
    // fitsRow checks the ranges and the display, including the name's characters and its length,
    // since the length byte alone would allow up to 255 bytes.
    if (!fitsRow(*row, command)) return std::nullopt;
    return command;
}

std::vector<std::uint8_t> encodeReply(const CommandReply& reply) {
    // The text is cut to longestReplyText bytes, and the header's four-byte length counts only the
    // bytes kept.
    const std::size_t length = std::min(reply.text.size(), longestReplyText);
    std::vector<std::uint8_t> out(replyMagic.begin(), replyMagic.end());
    put(out, version, 2);
    put(out, static_cast<std::uint32_t>(reply.exitCode), 1);
    put(out, 0, 1);
    put(out, static_cast<std::uint32_t>(length), 4);
    out.insert(out.end(), reply.text.begin(), reply.text.begin() + static_cast<std::ptrdiff_t>(length));
    return out;
}

std::optional<CommandReply> decodeReply(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < replyHeaderSize || !startsWith(bytes, replyMagic) || get(bytes, 4, 2) != version)
        return std::nullopt;
    const std::uint32_t exitCode = bytes[6];
    const std::uint32_t length = get(bytes, 8, 4);
    // The exit code must be 0, 1 or 2 and the spare byte 0, and the stated length must match the
    // record's size exactly.
    if (exitCode > exitBadUsage || bytes[7] != 0 || length > longestReplyText || bytes.size() != replyHeaderSize + length)
        return std::nullopt;
    const auto text = bytes.subspan(replyHeaderSize);
    return CommandReply{static_cast<int>(exitCode), std::string(text.begin(), text.end())};
}
