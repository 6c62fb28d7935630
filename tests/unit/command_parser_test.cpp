// The command line as text and as records: the parser's table, the records
// handed between processes, the status format.
#include <gtest/gtest.h>

#include <algorithm>

#include "command_line/commands.h"
#include "command_line/record.h"
#include "command_line/status.h"

namespace {

using enum CommandKind;

// One case the parser must accept: the arguments as typed and the Command they must give. A
// Command is built by position as kind, three values, the flag that --linear sets, a display
// number and a device name; fields left out take their defaults, so {night} carries no values and
// no display.
struct Accepted {
    std::vector<std::string> arguments;
    Command command;
};

// Names match in any case after --, - or /, and so do words such as on and off. A number may carry
// + or - and leading zeros, so "-0" gives 0 and "007" gives 7. A display is either a number, which
// leaves the name empty, or a device name kept exactly as typed, which leaves the number 0; 64 is
// still accepted as a number.
TEST(CommandParser, ReadsEveryCommandInEachForm) {
    const Accepted cases[] = {
        {{"--normal"}, {normal}},
        {{"/normal"}, {normal}},
        {{"--night"}, {night}},
        {{"/NIGHT"}, {night}},
        {{"-Night"}, {night}},
        {{"--game"}, {game}},
        {{"/Game"}, {game}},
        {{"--brightness", "-30"}, {brightness, {-30, 0, 0}}},
        {{"/Brightness", "+30"}, {brightness, {30, 0, 0}}},
        {{"--brightness", "-100"}, {brightness, {-100, 0, 0}}},
        {{"--brightness", "100"}, {brightness, {100, 0, 0}}},
        {{"--brightness", "-0"}, {brightness, {0, 0, 0}}},
        {{"--brightness", "007"}, {brightness, {7, 0, 0}}},
        {{"--color", "10", "-10", "0"}, {color, {10, -10, 0}}},
        {{"/COLOR", "-50", "50", "-50"}, {color, {-50, 50, -50}}},
        {{"--dim", "40"}, {dim, {40, 0, 0}}},
        {{"--temperature", "3400"}, {temperature, {3400, 0, 0}}},
        {{"/Temperature", "1900"}, {temperature, {1900, 0, 0}}},
        {{"-temperature", "6500"}, {temperature, {6500, 0, 0}}},
        {{"--schedule", "on"}, {schedule, {1, 0, 0}}},
        {{"/Schedule", "OFF"}, {schedule, {0, 0, 0}}},
        {{"/DIM", "0"}, {dim, {0, 0, 0}}},
        {{"-dim", "90"}, {dim, {90, 0, 0}}},
        {{"--load-color"}, {loadColor}},
        {{"/load-color"}, {loadColor}},
        {{"--show"}, {show}},
        {{"/show"}, {show}},
        {{"--hide"}, {hide}},
        {{"/HIDE"}, {hide}},
        {{"--exit"}, {closeProgram}},
        {{"/exit"}, {closeProgram}},
        {{"--restore"}, {restore}},
        {{"/restore"}, {restore}},
        {{"--restore", "--linear"}, {restore, {}, true}},
        {{"/Restore", "/LINEAR"}, {restore, {}, true}},
        {{"--status"}, {status}},
        {{"/status"}, {status}},
        {{"--help"}, {help}},
        {{"/help"}, {help}},
        {{"-h"}, {help}},
        {{"/h"}, {help}},
        {{"/?"}, {help}},
        {{"-?"}, {help}},
        {{"--correction", "2", "-20"}, {correction, {-20, 0, 0}, false, 2, ""}},
        {{"/Correction", "1", "+50"}, {correction, {50, 0, 0}, false, 1, ""}},
        {{"--correction", "64", "-50"}, {correction, {-50, 0, 0}, false, 64, ""}},
        {{"--correction", "\\\\.\\display2", "0"}, {correction, {0, 0, 0}, false, 0, "\\\\.\\display2"}},
        {{"--leave-alone", "1", "on"}, {leaveAlone, {1, 0, 0}, false, 1, ""}},
        {{"--backlight", "2", "0"}, {backlight, {0, 0, 0}, false, 2, ""}},
        {{"/BACKLIGHT", "\\\\.\\display1", "100"}, {backlight, {100, 0, 0}, false, 0, "\\\\.\\display1"}},
        {{"/LEAVE-ALONE", "\\\\.\\DISPLAY12", "Off"}, {leaveAlone, {0, 0, 0}, false, 0, "\\\\.\\DISPLAY12"}},
        {{"--pause", "60"}, {CommandKind::pause, {60, 0, 0}}},
        {{"/PAUSE", "720"}, {CommandKind::pause, {720, 0, 0}}},
        {{"-pause", "0"}, {CommandKind::pause, {0, 0, 0}}},
    };
    for (const Accepted& accepted : cases) {
        // The trace prints the argument list, so a failing case names itself among the many in the
        // table.
        SCOPED_TRACE(::testing::PrintToString(accepted.arguments));
        const ParsedCommandLine parsed = parseCommandLine(accepted.arguments);
        EXPECT_EQ(parsed.problem, "");
        // ASSERT rather than EXPECT because the next line dereferences the optional. A failure
        // leaves the whole test, so the later cases go unchecked until this one passes.
        ASSERT_TRUE(parsed.command.has_value());
        EXPECT_EQ(*parsed.command, accepted.command);
    }
}

// One input the parser must refuse, with the exact message it must give. The message is compared
// whole, so any change to the wording breaks these cases.
struct Refused {
    std::vector<std::string> arguments;
    std::string problem;  // the one line that names it
};

TEST(CommandParser, NamesEachBadInputInOneLine) {
    const Refused cases[] = {
        {{"--nite"}, "未知的命令：--nite"},
        {{"night"}, "未知的命令：night"},
        {{"--"}, "未知的命令：--"},
        {{""}, "空的参数不是命令"},
        {{"--night", "--game"}, "一次只能给一个命令：--night 和 --game"},
        {{"--status", "/exit"}, "一次只能给一个命令：--status 和 /exit"},
        {{"--brightness"}, "--brightness 缺少数值：需要 N"},
        {{"--dim", "91"}, "--dim 的数值超出范围 0..90：91"},
        {{"--schedule", "maybe"}, "--schedule 的值只能是 off 或 on：maybe"},
        {{"--schedule"}, "--schedule 缺少数值：需要 on|off"},
        {{"--dim", "-1"}, "--dim 的数值超出范围 0..90：-1"},
        {{"--temperature", "1899"}, "--temperature 的数值超出范围 1900..6500：1899"},
        {{"--temperature", "6501"}, "--temperature 的数值超出范围 1900..6500：6501"},
        {{"--temperature", "3400K"}, "--temperature 的数值不是整数：3400K"},
        {{"--temperature"}, "--temperature 缺少数值：需要 K"},
        {{"--brightness", "--night"}, "--brightness 缺少数值：需要 N"},
        {{"--color", "1", "2"}, "--color 缺少数值：需要 R G B"},
        {{"--night", "5"}, "多余的参数：5"},
        {{"--brightness", "5", "6"}, "多余的参数：6"},
        {{"--color", "1", "2", "3", "4"}, "多余的参数：4"},
        {{"--brightness", "1e3"}, "--brightness 的数值不是整数：1e3"},
        {{"--brightness", "5.0"}, "--brightness 的数值不是整数：5.0"},
        {{"--brightness", "ten"}, "--brightness 的数值不是整数：ten"},
        {{"--brightness", "--5"}, "--brightness 的数值不是整数：--5"},
        {{"--brightness", "-"}, "--brightness 的数值不是整数：-"},
        {{"--brightness", " 5"}, "--brightness 的数值不是整数： 5"},
        {{"--brightness", ""}, "--brightness 的值是空的"},
        {{"--brightness", "101"}, "--brightness 的数值超出范围 -100..100：101"},
        {{"--brightness", "-101"}, "--brightness 的数值超出范围 -100..100：-101"},
        {{"--brightness", "99999999999999999999"}, "--brightness 的数值超出范围 -100..100：99999999999999999999"},
        {{"--color", "51", "0", "0"}, "--color 的数值超出范围 -50..50：51"},
        {{"--color", "0", "0", "-51"}, "--color 的数值超出范围 -50..50：-51"},
        {{"--linear"}, "--linear 只能跟在 --restore 后面"},
        {{"--night", "--linear"}, "--linear 只能跟在 --restore 后面"},
        {{"--restore", "--linear", "--linear"}, "多余的参数：--linear"},
        {{"--correction"}, "--correction 缺少数值：需要 D N"},
        {{"--correction", "2"}, "--correction 缺少数值：需要 D N"},
        {{"--correction", "-20"}, "--correction 的显示器 D 应是 --status 显示的编号或设备名：-20"},
        {{"--correction", "0", "5"}, "--correction 的显示器 D 应是 --status 显示的编号或设备名：0"},
        {{"--correction", "65", "5"}, "--correction 的显示器 D 应是 --status 显示的编号或设备名：65"},
        {{"--correction", "DISPLAY2", "5"}, "--correction 的显示器 D 应是 --status 显示的编号或设备名：DISPLAY2"},
        {{"--correction", "\\\\.\\", "5"}, "--correction 的显示器 D 应是 --status 显示的编号或设备名：\\\\.\\"},
        {{"--correction", "\\\\.\\DISPLAY#2", "5"},
         "--correction 的显示器 D 应是 --status 显示的编号或设备名：\\\\.\\DISPLAY#2"},
        {{"--correction", "2", "51"}, "--correction 的数值超出范围 -50..50：51"},
        {{"--correction", "2", "-51"}, "--correction 的数值超出范围 -50..50：-51"},
        {{"--correction", "--night", "5"}, "--correction 缺少数值：需要 D N"},
        {{"--correction", "2", "5", "6"}, "多余的参数：6"},
        {{"--leave-alone", "2"}, "--leave-alone 缺少数值：需要 D on|off"},
        {{"--leave-alone", "2", "yes"}, "--leave-alone 的值只能是 off 或 on：yes"},
        {{"--leave-alone", "on", "2"}, "--leave-alone 的显示器 D 应是 --status 显示的编号或设备名：on"},
        {{"--backlight", "1"}, "--backlight 缺少数值：需要 D N"},
        {{"--backlight", "1", "101"}, "--backlight 的数值超出范围 0..100：101"},
        {{"--backlight", "1", "-1"}, "--backlight 的数值超出范围 0..100：-1"},
        {{"--backlight", "1", "50%"}, "--backlight 的数值不是整数：50%"},
        {{"--backlight", "50"}, "--backlight 缺少数值：需要 D N"},
        {{"--backlight", "0", "50"}, "--backlight 的显示器 D 应是 --status 显示的编号或设备名：0"},
        {{"--pause"}, "--pause 缺少数值：需要 N"},
        {{"--pause", "721"}, "--pause 的数值超出范围 0..720：721"},
        {{"--pause", "-1"}, "--pause 的数值超出范围 0..720：-1"},
        {{"--pause", "1h"}, "--pause 的数值不是整数：1h"},
        {{"--pause", "5", "--night"}, "一次只能给一个命令：--pause 和 --night"},
        {{"--夜间"}, "参数只能用英文字母、数字和符号：--夜间"},
        {{"--night", "é"}, "参数只能用英文字母、数字和符号：é"},
        {{"--night\n--game"}, "参数中有控制字符"},
        {{std::string(10000, 'n')}, "参数太长（10000 个字节）"},
        {{"--night", "--" + std::string(10000, 'x')}, "参数太长（10002 个字节）"},
    };
    for (const Refused& refused : cases) {
        // Cut to 80 characters because two cases carry arguments of about 10000 bytes.
        SCOPED_TRACE(::testing::PrintToString(refused.arguments).substr(0, 80));
        const ParsedCommandLine parsed = parseCommandLine(refused.arguments);
        EXPECT_FALSE(parsed.command.has_value());
        EXPECT_EQ(parsed.problem, refused.problem);
    }
}

// An empty argument list yields neither a command nor a problem. A caller has to test both to tell
// "nothing typed" from a refusal.
TEST(CommandParser, NothingTypedIsNoCommandAndNoProblem) {
    const ParsedCommandLine parsed = parseCommandLine({});
    EXPECT_FALSE(parsed.command.has_value());
    EXPECT_EQ(parsed.problem, "");
}

// Checks the usage for every command's form plus the fixed parts. These are the opening line with
// the program name passed in, the ranges, the note on D, the / and /? forms, and the exit codes 0,
// 1 and 2.
TEST(CommandParser, TheUsageShowsEveryCommandOfTheTable) {
    const std::string usage = usageText("brightness.exe");
    EXPECT_TRUE(usage.starts_with("用法：brightness.exe [命令]\n"));
    for (const char* typed : {"--normal ", "--night ", "--game ", "--brightness N ", "--color R G B ", "--temperature K ", "--load-color ",
                              "--identify ", "--show ", "--hide ", "--exit ", "--restore [--linear] ", "--status ", "--help ",
                              "（-100..100）", "（各 -50..50）", "--correction D N ", "--leave-alone D on|off ", "--backlight D N ", "--pause N ", "（0..720）", "D：显示器", "/night", "/?", "0 完成", "1 未能完成", "2 用法错误"}) {
        EXPECT_NE(usage.find(typed), std::string::npos) << typed;
    }
    // The two leading spaces pick the start of the --restore row itself. That row runs to the next
    // newline and must mention the backlights.
    const std::size_t restore = usage.find("  --restore [--linear] ");
    EXPECT_NE(usage.substr(restore, usage.find('\n', restore) - restore).find("背光"), std::string::npos)
        << "--restore puts the backlights back too";
    // The tabbed layout puts one tab between a command and its text. Equal newline counts show it
    // keeps the same number of lines as the aligned layout and changes only the spacing within
    // them.
    const std::string forABox = usageText("brightness.exe", UsageLayout::tabbed);
    EXPECT_NE(forABox.find("  --brightness N\t亮度调为 N"), std::string::npos) << "a tab between the columns";
    EXPECT_EQ(std::count(forABox.begin(), forABox.end(), '\n'), std::count(usage.begin(), usage.end(), '\n'));
}

// How often the text holds the word, not as part of a longer one.
int wholeWordCount(const std::string& text, std::string_view word) {
    // Only ASCII letters count as word characters, so digits, punctuation and the bytes of Chinese
    // text all end a word. For example, "on" counts in "on|off" but not in "one".
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    int count = 0;
    // Each search resumes one past the last hit rather than after its end, so overlapping hits are
    // all examined.
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !isLetter(text[at - 1])) && (end == text.size() || !isLetter(text[end]))) ++count;
    }
    return count;
}

// Each row that takes values must show, on its own usage line, either its lowest..highest range
// or, for a row with words, each of its words exactly once. For --dim, whose refusals give 0..90,
// that means exactly one "0..90" on its line.
TEST(CommandParser, TheUsageSaysEachRangeAndEachWordOnce) {
    const std::string usage = usageText("brightness.exe");
    for (const CommandRow& row : commandTable()) {
        if (row.valueCount == 0) continue;
        // names holds the row's names separated by spaces, and the first one begins the row's line
        // after two spaces and --. The trailing space keeps a name from matching a longer one that
        // starts with it.
        const std::string typed = "  --" + std::string(row.names.substr(0, row.names.find(' '))) + " ";
        const std::size_t start = usage.find(typed);
        ASSERT_NE(start, std::string::npos) << typed;
        const std::string line = usage.substr(start, usage.find('\n', start) - start);
        SCOPED_TRACE(line);
        if (row.words.empty()) {
            const std::string range = std::to_string(row.lowest) + ".." + std::to_string(row.highest);
            EXPECT_EQ(wholeWordCount(line, range), 1);
        } else {
            for (std::string_view word : row.words) EXPECT_EQ(wholeWordCount(line, word), 1) << word;
        }
    }
}

// A command that takes a word, and one with a range of its own: each is one
// more row of a table, and the parser, the usage and the record follow.
constexpr std::string_view onOff[] = {"off", "on"};
// Kinds made by casting numbers. Decoding with the default table refuses fadeKind, as the test
// below checks.
constexpr CommandKind followKind = static_cast<CommandKind>(40);
constexpr CommandKind fadeKind = static_cast<CommandKind>(41);

// A copy of the program's table with two rows appended; the program's own table is left as it is.
// By the fields the tests read, a row gives kind, names, value count, lowest, highest, then its
// words. With the words of follow, "off" is 0 and "on" is 1, while fade takes one number in
// 0..120.
std::vector<CommandRow> tableWithTwoMoreRows() {
    std::vector<CommandRow> table(commandTable().begin(), commandTable().end());
    table.push_back({followKind, "follow", 1, 0, 0, onOff, "", Reach::runningProgram, false, "on|off", "跟随"});
    table.push_back({fadeKind, "fade", 1, 0, 120, {}, "", Reach::program, false, "N", "渐变"});
    return table;
}

// The parser, the record decoder and the usage text are all handed the extended table, and --night
// is still accepted beside the new rows. One row has to be enough for the messages, the round trip
// and a usage line with its range.
TEST(CommandParser, ACommandIsAddedByOneRow) {
    const std::vector<CommandRow> table = tableWithTwoMoreRows();
    const struct {
        std::vector<std::string> arguments;
        std::optional<Command> command;
        std::string problem;
    } cases[] = {
        {{"--follow", "on"}, Command{followKind, {1, 0, 0}}, ""},
        {{"/FOLLOW", "Off"}, Command{followKind, {0, 0, 0}}, ""},
        {{"--follow", "maybe"}, std::nullopt, "--follow 的值只能是 off 或 on：maybe"},
        {{"--follow"}, std::nullopt, "--follow 缺少数值：需要 on|off"},
        {{"--fade", "120"}, Command{fadeKind, {120, 0, 0}}, ""},
        {{"--fade", "121"}, std::nullopt, "--fade 的数值超出范围 0..120：121"},
        {{"--night"}, Command{night}, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.arguments));
        const ParsedCommandLine parsed = parseCommandLine(row.arguments, table);
        EXPECT_EQ(parsed.command, row.command);
        EXPECT_EQ(parsed.problem, row.problem);
        if (row.command) {
            // Each accepted command, encoded and then decoded with the same table, must come back
            // equal.
            EXPECT_EQ(decodeRequest(encodeRequest(*row.command), table), row.command);
        }
    }
    // With only two words, the value 2 matches none, so decoding refuses it even though encoding
    // writes it.
    EXPECT_EQ(decodeRequest(encodeRequest(Command{followKind, {2, 0, 0}}), table), std::nullopt) << "no third word";
    // Decoding with the default table refuses a kind that only the extended table has.
    EXPECT_EQ(decodeRequest(encodeRequest(Command{fadeKind, {20, 0, 0}})), std::nullopt) << "not in the program's table";
    const std::string usage = usageText("x.exe", UsageLayout::aligned, table);
    EXPECT_NE(usage.find("--follow on|off"), std::string::npos);
    EXPECT_NE(usage.find("--fade N"), std::string::npos);
    EXPECT_NE(usage.find("渐变（0..120）"), std::string::npos);
}

// Each command sent to the running program encodes to exactly requestSize bytes and decodes equal.
// The list covers both ends of each range and restore with its flag.
TEST(CommandRecord, EveryCommandForTheRunningProgramComesThroughWhole) {
    const Command commands[] = {
        {normal}, {night}, {game}, {brightness, {-100, 0, 0}}, {brightness, {100, 0, 0}}, {color, {-50, 50, 7}},
        {loadColor}, {show}, {hide}, {closeProgram}, {restore}, {restore, {}, true}, {status},
        {temperature, {1900, 0, 0}}, {temperature, {6500, 0, 0}},
    };
    for (const Command& command : commands) {
        const std::vector<std::uint8_t> bytes = encodeRequest(command);
        EXPECT_EQ(bytes.size(), requestSize);
        EXPECT_EQ(decodeRequest(bytes), command) << static_cast<int>(command.kind);
    }
}

// A valid --color record is cut to every shorter length and altered one field at a time, and each
// variant must be refused. The offsets used here put the magic at 0, the version from 4, the kind
// at 6, the flag at 7 and the values from 8, with byte 19 belonging to blue.
TEST(CommandRecord, ARequestThatIsNotExactlyOneOfOursIsRefused) {
    const std::vector<std::uint8_t> sound = encodeRequest({color, {10, -10, 0}});
    ASSERT_TRUE(decodeRequest(sound).has_value());
    for (std::size_t length = 0; length < sound.size(); ++length)
        EXPECT_FALSE(decodeRequest(std::span(sound).first(length)).has_value()) << "truncated to " << length;

    // Works on a copy, so each alteration starts from the valid record.
    auto changed = [&](auto change) {
        std::vector<std::uint8_t> bytes = sound;
        change(bytes);
        return decodeRequest(bytes);
    };
    EXPECT_FALSE(changed([](auto& b) { b.push_back(0); })) << "oversized";
    EXPECT_FALSE(changed([](auto& b) { b.insert(b.end(), 4096, 0); })) << "far oversized";
    EXPECT_FALSE(changed([](auto& b) { b[0] = 'X'; })) << "magic";
    EXPECT_FALSE(changed([](auto& b) { b[4] = 2; })) << "a later version";
    EXPECT_FALSE(changed([](auto& b) { b[5] = 1; })) << "a version far off";
    EXPECT_FALSE(changed([](auto& b) { b[6] = 0; })) << "no such command";
    EXPECT_FALSE(changed([](auto& b) { b[6] = 200; })) << "no such command";
    // help is a kind the parser produces, but the decoder refuses it.
    EXPECT_FALSE(changed([](auto& b) { b[6] = static_cast<std::uint8_t>(help); })) << "answered where it is typed";
    EXPECT_FALSE(changed([](auto& b) { b[7] = 1; })) << "a flag --color does not have";
    EXPECT_FALSE(changed([](auto& b) { b[7] = 2; })) << "a flag is 0 or 1";
    EXPECT_FALSE(changed([](auto& b) { b[8] = 51; })) << "red out of range";
    EXPECT_FALSE(changed([](auto& b) { b[19] = 0x80; })) << "blue far out of range";
    // Values are checked against the kind's row as well. A value where none is taken, a value out
    // of range, or a non-zero place the kind leaves unused is each refused.
    EXPECT_FALSE(decodeRequest(encodeRequest({night, {1, 0, 0}}))) << "a value --night does not take";
    EXPECT_FALSE(decodeRequest(encodeRequest({brightness, {101, 0, 0}})));
    EXPECT_FALSE(decodeRequest(encodeRequest({brightness, {5, 0, 3}}))) << "an unused place not 0";
    // The top of the --pause range passes, and one above it fails.
    const Command longestPause{CommandKind::pause, {720, 0, 0}};
    EXPECT_EQ(decodeRequest(encodeRequest(longestPause)), longestPause);
    EXPECT_FALSE(decodeRequest(encodeRequest({CommandKind::pause, {721, 0, 0}})));
}

// A command that names a display goes as the record's second version: the
// first version's fields, then the number, or the device name as text.
TEST(CommandRecord, ACommandNamingADisplayComesThroughWithTheDisplay) {
    const Command commands[] = {
        {correction, {-50, 0, 0}, false, 1, ""},
        {correction, {50, 0, 0}, false, highestDisplayNumber, ""},
        {leaveAlone, {1, 0, 0}, false, 0, "\\\\.\\DISPLAY2"},
        {leaveAlone, {0, 0, 0}, false, 0, "\\\\.\\" + std::string(longestDeviceName - 4, 'D')},
        {backlight, {100, 0, 0}, false, 2, ""},
        {backlight, {0, 0, 0}, false, 0, "\\\\.\\DISPLAY1"},
    };
    for (const Command& command : commands) {
        const std::vector<std::uint8_t> bytes = encodeRequest(command);
        EXPECT_EQ(bytes.size(), displayRequestSize + command.displayName.size());
        EXPECT_EQ(decodeRequest(bytes), command) << command.displayName;
        for (std::size_t length = 0; length < bytes.size(); ++length)
            EXPECT_FALSE(decodeRequest(std::span(bytes).first(length)).has_value()) << "truncated to " << length;
    }

    const std::vector<std::uint8_t> byName = encodeRequest({leaveAlone, {1, 0, 0}, false, 0, "\\\\.\\DISPLAY2"});
    auto changed = [&](auto change) {
        std::vector<std::uint8_t> bytes = byName;
        change(bytes);
        return decodeRequest(bytes);
    };
    // Each of these altered copies of the by-name record is refused: a trailing byte, version 1, a
    // number as well as a name, a bad character inside or at the end of the name, and a kind that
    // names no display.
    EXPECT_FALSE(changed([](auto& b) { b.push_back('3'); })) << "longer than its length says";
    EXPECT_FALSE(changed([](auto& b) { b[4] = 1; })) << "a display in the first version";
    EXPECT_FALSE(changed([](auto& b) { b[20] = 1; })) << "a number and a name";
    EXPECT_FALSE(changed([](auto& b) { b[26] = '/'; })) << "not a device name";
    EXPECT_FALSE(changed([](auto& b) { b.back() = '#'; })) << "not a device name";
    EXPECT_FALSE(changed([](auto& b) { b[6] = static_cast<std::uint8_t>(CommandKind::night); }))
        << "a command that names no display";
    // Encoding writes these records, but decoding refuses them. The faults are no display, a
    // number past highestDisplayNumber, a value outside the kind's range, and a display on a kind
    // that takes none.
    EXPECT_FALSE(decodeRequest(encodeRequest({correction, {5, 0, 0}}))) << "no display named";
    EXPECT_FALSE(decodeRequest(encodeRequest({correction, {5, 0, 0}, false, highestDisplayNumber + 1, ""})));
    EXPECT_FALSE(decodeRequest(encodeRequest({correction, {51, 0, 0}, false, 1, ""})));
    EXPECT_FALSE(decodeRequest(encodeRequest({backlight, {101, 0, 0}, false, 1, ""})));
    EXPECT_FALSE(decodeRequest(encodeRequest({backlight, {-1, 0, 0}, false, 1, ""})));
    EXPECT_FALSE(decodeRequest(encodeRequest({backlight, {50, 0, 0}}))) << "no display named";
    EXPECT_FALSE(decodeRequest(encodeRequest({night, {}, false, 1, ""}))) << "a display where none is taken";
}

// A reply holds an exit code and text, and it must come back equal, empty text included. A shorter
// prefix, an extra byte, a wrong magic, a later version, the unknown exit code 3, or a length byte
// raised far past the bytes present is each refused.
TEST(CommandRecord, AnAnswerComesBackWholeOrNotAtAll) {
    const CommandReply reply{exitFailed, "已切换到夜间模式，但 \\\\.\\DISPLAY1 没有接受新的伽马曲线\n"};
    const std::vector<std::uint8_t> bytes = encodeReply(reply);
    EXPECT_EQ(decodeReply(bytes), reply);
    EXPECT_EQ(decodeReply(encodeReply({exitDone, ""})), (CommandReply{exitDone, ""}));

    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(decodeReply(std::span(bytes).first(length)).has_value()) << "truncated to " << length;
    auto changed = [&](auto change) {
        std::vector<std::uint8_t> copy = bytes;
        change(copy);
        return decodeReply(copy);
    };
    EXPECT_FALSE(changed([](auto& b) { b.push_back('x'); })) << "oversized";
    EXPECT_FALSE(changed([](auto& b) { b[0] = 'X'; })) << "magic";
    EXPECT_FALSE(changed([](auto& b) { b[4] = 2; })) << "a later version";
    EXPECT_FALSE(changed([](auto& b) { b[6] = 3; })) << "no such exit code";
    EXPECT_FALSE(changed([](auto& b) { b[11] = 1; })) << "a length far beyond the bytes";

    // Text longer than longestReplyText is cut while encoding, so the record is exactly
    // largestRecord bytes long and still decodes.
    const std::vector<std::uint8_t> longest = encodeReply({exitDone, std::string(longestReplyText + 100, 'x')});
    EXPECT_EQ(longest.size(), largestRecord) << "a text too long is cut, not overflowing the record";
    EXPECT_TRUE(decodeReply(longest).has_value());
}

// Each display line gives its fields in the order they are built. An empty device name prints as
// whole-screen, a missing backlight as none, and the bool after the colour as ramp=read or
// ramp=unreadable. Times print to the minute with the seconds dropped, and auto-start, which is
// left unset, prints no. The pause's display numbers are joined by commas, so {1, 3} prints as
// 1,3.
TEST(StatusText, OneLinePerDisplayThenTheOptions) {
    ProgramStatus status;
    status.displays = {{"\\\\.\\DISPLAY1", DisplayAdjustment::yes, -30, {-15, -15, -15}, true, 1, 0, false, 0},
                       {"\\\\.\\DISPLAY2", DisplayAdjustment::refused, -30, {-15, -15, -15}, true, 2, -20, false, 100},
                       {"", DisplayAdjustment::no, 0, {}, false, 3, 0, true, std::nullopt}};
    status.savedColour = {10, -20, 5};
    status.loadsSavedColour = true;
    status.extraDimming = 40;
    status.schedule = {true, Period::night, LocalTime{2026, 12, 14, 7, 5, 0}};
    status.colourTemperature = 3400;
    status.pause = {PauseReason::program, "vlc.exe", {1, 3}, LocalTime{2026, 12, 14, 8, 30, 0}};
    EXPECT_EQ(formatStatus(status),
              "display \\\\.\\DISPLAY1 adjusted=yes brightness=-30 red=-15 green=-15 blue=-15 ramp=read"
              " number=1 correction=0 left-alone=no backlight=0\n"
              "display \\\\.\\DISPLAY2 adjusted=refused brightness=-30 red=-15 green=-15 blue=-15 ramp=read"
              " number=2 correction=-20 left-alone=no backlight=100\n"
              "display whole-screen adjusted=no brightness=0 red=0 green=0 blue=0 ramp=unreadable"
              " number=3 correction=0 left-alone=yes backlight=none\n"
              "options saved-colour=10,-20,5 auto-start=no auto-load=yes\n"
              "extra-dimming level=40\n"
              "schedule enabled=yes period=night next=2026-12-14T07:05\n"
              "colour-temperature kelvin=3400\n"
              "pause active=yes reason=program program=vlc.exe displays=1,3 until=2026-12-14T08:30\n");
}

}  // namespace
