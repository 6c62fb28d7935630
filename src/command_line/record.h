#pragma once
// A command handed from another start to the running program, and the answer
// that comes back: small records with a magic, a version and fixed fields,
// little-endian. A record that is not exactly one of ours is refused whole.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "command_line/commands.h"

// What a command achieved, and the text that says so (UTF-8, lines ending in \n).
struct CommandReply {
    int exitCode = exitDone;
    std::string text;
    friend bool operator==(const CommandReply&, const CommandReply&) = default;
};

// The request: magic "CHCL", version 1, the command's number, its flag, its
// three values; always the same size. A command that names a display goes as
// version 2: the same fields, then the display's number (0 when named), the
// length of its device name and the name. A program that knows only version 1
// takes every command it knows.
inline constexpr std::size_t requestSize = 20;
inline constexpr std::size_t displayRequestSize = requestSize + 5;  // and the name's bytes
std::vector<std::uint8_t> encodeRequest(const Command& command);
// Nothing unless the bytes are a whole request, of the version its command
// goes as, for a command of the table that the running program carries out,
// its values in range.
std::optional<Command> decodeRequest(std::span<const std::uint8_t> bytes,
                                     std::span<const CommandRow> table = commandTable());

// The answer: magic "CHCA", version, the exit code, the text's length, the text.
inline constexpr std::size_t longestReplyText = 64 * 1024;
std::vector<std::uint8_t> encodeReply(const CommandReply& reply);
std::optional<CommandReply> decodeReply(std::span<const std::uint8_t> bytes);

// Neither record is ever larger: anything larger is not looked at.
inline constexpr std::size_t largestRecord = 12 + longestReplyText;
