#pragma once
// What a user can type after the program's name: one command, in a table that
// takes a new command as one more row, and the parser that reads it. Pure text
// work: no Windows, no program state.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Each command's number in the record handed to the running program: once
// given out, a number keeps its meaning.
enum class CommandKind : std::uint8_t {
    normal = 1,
    night = 2,
    game = 3,
    brightness = 4,
    color = 5,
    loadColor = 6,
    show = 7,
    hide = 8,
    closeProgram = 9,
    restore = 10,
    status = 11,
    help = 12,
    dim = 13,
    schedule = 14,
    correction = 15,
    leaveAlone = 16,
    temperature = 17,
    backlight = 18,
    pause = 19,
    identify = 20,
};

// Who carries a command out.
enum class Reach : std::uint8_t {
    here,            // this process alone; no program is asked (--help)
    program,         // the running program; when none runs, this process starts as it first
    runningProgram,  // the running program; when none runs, it cannot be done
    programOrHere,   // the running program; when none runs, this process alone (--restore)
};

inline constexpr int mostCommandValues = 3;

// A display is named by the number --status prints (1..n, as the running
// program counts them) or by its device name.
inline constexpr std::int32_t highestDisplayNumber = 64;
inline constexpr std::size_t longestDeviceName = 36;
// \\.\ and then letters and digits, as Windows names a display (\\.\DISPLAY2);
// the running program compares it without regard to case.
bool isDeviceName(std::string_view text);

struct Command {
    CommandKind kind{};
    // Its values in order; a word value is the word's place in its row's list.
    // Unused places stay 0.
    std::array<std::int32_t, mostCommandValues> values{};
    bool flag = false;  // the row's optional trailing option was given (--restore --linear)
    // The display a row that names one was given: by number, or by device name (number 0).
    std::int32_t displayNumber = 0;
    std::string displayName{};
    friend bool operator==(const Command&, const Command&) = default;
};

struct CommandRow {
    CommandKind kind;
    std::string_view names;  // space-separated, the first as the usage shows it; typed as --name, -name or /name
    int valueCount;          // values that follow it
    std::int32_t lowest, highest;             // each number's range
    std::span<const std::string_view> words;  // not empty: each value is one of these words instead of a number
    std::string_view flag;                    // an optional option that may follow the values, or empty
    Reach reach;
    bool showsAnswer;  // its answer is the point (a text to read): shown even with no console
    std::string_view valueHelp;  // its values as the usage shows them ("N", "R G B"; a word value's words, "on|off")
    std::string_view meaning;    // what it does, for the usage
    bool namesDisplay = false;   // a display comes first, before the values (valueHelp shows it as D)
};

// The program's commands.
std::span<const CommandRow> commandTable();

// The row of a kind; nullptr when the table has none.
const CommandRow* rowOf(CommandKind kind, std::span<const CommandRow> table = commandTable());

// Whether a command's values are what its row takes: in range, unused places 0,
// the flag only where the row has one, a display exactly where the row names one.
bool fitsRow(const CommandRow& row, const Command& command);

// No command and no problem: nothing was typed.
struct ParsedCommandLine {
    std::optional<Command> command;
    std::string problem;  // not empty: bad usage, named in one line
};

// Reads the arguments after the program's name (UTF-8, as Windows split them).
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments,
                                   std::span<const CommandRow> table = commandTable());

// The usage, one line per command, from the table: in aligned columns for a
// console, a tab between the columns for a message box's proportional font.
enum class UsageLayout { aligned, tabbed };
std::string usageText(const std::string& programName, UsageLayout layout = UsageLayout::aligned,
                      std::span<const CommandRow> table = commandTable());

// The exit codes of a command-line run.
inline constexpr int exitDone = 0;
inline constexpr int exitFailed = 1;  // not running, a display refused, no answer in time
inline constexpr int exitBadUsage = 2;
