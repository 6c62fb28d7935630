/*
 * Turns the arguments typed after the program's name into one Command, checks a Command against
 * its row, and writes the usage, all from the rows table, so a new command is one more row.
 * parseCommandLine first screens the bytes of every argument. It then finds the row by the first
 * argument's name and reads, in that order, an optional display, the row's values and its optional
 * flag, and rejects anything left over. Each problem comes back as one line of text in place of a
 * command. fitsRow repeats the value rules on a Command built elsewhere, such as one decoded from
 * a record.
 */
#include "command_line/commands.h"

#include <algorithm>

#include "engine/colour_temperature.h"
#include "engine/per_display.h"
#include "integration/settings.h"
#include "overlay/extra_dimming.h"
#include "pause/pause.h"

namespace {

using enum CommandKind;
using enum Reach;

// A word value is its place in this list: off is 0 and on is 1, so --schedule on carries the value
// 1.
constexpr std::string_view offOn[] = {"off", "on"};

// One row per command. A command that takes a word rather than a number names
// its words in a list of its own: {kind, "name", 1, 0, 0, wordsOfIt, ...}.
// A meaning names neither a range nor the words: the usage shows them once,
// the words in the value column and a range after the meaning.
constexpr CommandRow rows[] = {
    {normal, "normal", 0, 0, 0, {}, "", program, false, "", "正常模式（同“正常模式”按钮）"},
    {night, "night", 0, 0, 0, {}, "", program, false, "", "夜间模式（同“夜间模式”按钮）"},
    {game, "game", 0, 0, 0, {}, "", program, false, "", "游戏模式（同“游戏模式”按钮）"},
    {brightness, "brightness", 1, -100, 100, {}, "", program, false, "N", "亮度调为 N，0 为不调节"},
    {color, "color", 3, -50, 50, {}, "", program, false, "R G B", "红、绿、蓝调为 R、G、B"},
    {temperature, "temperature", 1, warmestColourTemperature, neutralColourTemperature, {}, "", program, false, "K",
     "色温调为 K 开尔文，越低越暖；6500 为不调节"},
    {dim, "dim", 1, 0, extraDimmingMaximum, {}, "", program, false, "N",
     "额外调暗 N%，叠加在亮度之上，保存在 Save.ini；0 为不调暗"},
    {schedule, "schedule", 1, 0, 0, offOn, "", program, false, "on|off",
     "开启或关闭定时切换夜间模式，保存在 Save.ini"},
    {correction, "correction", 1, -strongestCorrection, strongestCorrection, {}, "", program, false, "D N",
     "显示器 D 的亮度修正设为 N，只加在这个显示器上，保存在 Save.ini", true},
    {leaveAlone, "leave-alone", 1, 0, 0, offOn, "", program, false, "D on|off",
     "不调节显示器 D（先恢复它原来的伽马曲线）或恢复调节，保存在 Save.ini", true},
    {backlight, "backlight", 1, 0, 100, {}, "", program, false, "D N",
     "显示器 D 的背光（显示器自身的亮度，经 DDC/CI）设为 N%，不保存", true},
    {loadColor, "load-color", 0, 0, 0, {}, "", program, false, "", "载入保存的色彩（同“载入色彩”按钮）"},
    {pause, "pause", 1, 0, longestPauseMinutes, {}, "", runningProgram, false, "N",
     "暂停 N 分钟：每个显示器恢复它原来的伽马曲线、不加额外调暗，到时自动继续；0 为立即继续"},
    {identify, "identify", 0, 0, 0, {}, "", program, false, "",
     "在每个显示器上显示它的编号和设备名 3 秒（同“设置”中的“识别”按钮）"},
    {show, "show", 0, 0, 0, {}, "", runningProgram, false, "", "显示窗口（同托盘菜单的“显示”）"},
    {hide, "hide", 0, 0, 0, {}, "", runningProgram, false, "", "把窗口隐藏到托盘"},
    {closeProgram, "exit", 0, 0, 0, {}, "", runningProgram, false, "", "关闭程序，屏幕恢复原样"},
    {restore, "restore", 0, 0, 0, {}, "linear", programOrHere, false, "",
     "恢复屏幕原来的伽马曲线和程序改过的背光，程序没有运行时也可以"},
    {status, "status", 0, 0, 0, {}, "", runningProgram, true, "", "显示程序的状态"},
    {help, "help h ?", 0, 0, 0, {}, "", here, true, "", "显示本说明"},
};

// An argument longer than this many bytes is refused before any argument is read as a command.
constexpr std::size_t longestArgument = 256;

// Splits on single spaces, so "help h ?" gives help, h and ?; an empty string gives an empty list.
std::vector<std::string_view> namesOf(std::string_view names) {
    std::vector<std::string_view> split;
    while (!names.empty()) {
        const std::size_t space = names.find(' ');
        split.push_back(names.substr(0, space));
        names = space == std::string_view::npos ? std::string_view() : names.substr(space + 1);
    }
    return split;
}

// The name that the usage and the messages show, such as help for the row named "help h ?".
std::string_view firstName(const CommandRow& row) {
    return namesOf(row.names).front();
}

// The name in --name, -name or /name; empty when the text is none of these.
std::string_view optionName(std::string_view text) {
    // The double dash is checked before the single one, so --night gives night rather than -night;
    // a bare --, - or / gives an empty name and so names nothing.
    if (text.starts_with("--")) return text.substr(2);
    if (text.starts_with('-') || text.starts_with('/')) return text.substr(1);
    return {};
}

bool typesOption(std::string_view text, std::string_view name) {
    const std::string_view typed = optionName(text);
    return !typed.empty() && sameIgnoringCase(typed, name);
}

// Tries every name of every row in table order, and the first row with a matching name wins.
const CommandRow* commandNamed(std::string_view text, std::span<const CommandRow> table) {
    for (const CommandRow& row : table) {
        for (std::string_view name : namesOf(row.names)) {
            if (typesOption(text, name)) return &row;
        }
    }
    return nullptr;
}

// Finds the row whose trailing option this text is, so that a flag typed in the wrong place can
// name the command it belongs to; rows with no flag are passed over.
const CommandRow* rowWithFlag(std::string_view text, std::span<const CommandRow> table) {
    for (const CommandRow& row : table) {
        if (!row.flag.empty() && typesOption(text, row.flag)) return &row;
    }
    return nullptr;
}

// Decimal digits with an optional sign, nothing else; beyond the int32 range
// it stops at a value no row accepts.
std::optional<std::int64_t> integerOf(std::string_view text) {
    // A sign is peeled off once and the rest is read as digits; a second sign, as in +-5 or --5,
    // or a sign with nothing after it gives no number.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        const bool negative = text.front() == '-';
        const std::optional<std::int64_t> magnitude = integerOf(text.substr(1));
        if (!magnitude || text.size() < 2 || text[1] == '-' || text[1] == '+') return std::nullopt;
        return negative ? -*magnitude : *magnitude;
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Capping every step at 2 to the 40th keeps value * 10 + 9 far inside int64, so a long run
        // of digits cannot overflow.
        value = std::min<std::int64_t>(value * 10 + (c - '0'), std::int64_t{1} << 40);
    }
    return value;
}

// Written as lowest..highest, for example -50..50 for color.
std::string rangeText(const CommandRow& row) {
    return std::to_string(row.lowest) + ".." + std::to_string(row.highest);
}

std::string wordsText(const CommandRow& row) {
    std::string text;
    for (std::size_t i = 0; i < row.words.size(); ++i) {
        // Joins the words with 、 and puts 或 before the last one, so off and on give "off 或 on".
        if (i > 0) text += i + 1 == row.words.size() ? " 或 " : "、";
        text += row.words[i];
    }
    return text;
}

// Reads the display a row names: its number or its device name; a problem otherwise.
std::string readDisplay(const CommandRow& row, const std::string& option, const std::string& text,
                        std::span<const CommandRow> table, Command& command) {
    // An argument that is itself a command or a flag means the display was left out, so it is
    // reported as a missing value rather than as a bad display.
    if (commandNamed(text, table) || rowWithFlag(text, table)) return option + " 缺少数值：需要 " + std::string(row.valueHelp);
    // A device name is tried before a number, and each fills only its own field: the other field
    // stays 0 or empty, as fitsRow requires.
    if (isDeviceName(text)) {
        command.displayName = text;
        return {};
    }
    const std::optional<std::int64_t> number = integerOf(text);
    // A number outside 1..highestDisplayNumber, such as 0 or 65, falls through to the message
    // below.
    if (number && *number >= 1 && *number <= highestDisplayNumber) {
        command.displayNumber = static_cast<std::int32_t>(*number);
        return {};
    }
    return option + " 的显示器 D 应是 --status 显示的编号或设备名：" + text;
}

// Reads one value of the row from the text; a problem otherwise.
std::string readValue(const CommandRow& row, const std::string& option, const std::string& text,
                      std::span<const CommandRow> table, std::int32_t& value) {
    if (commandNamed(text, table) || rowWithFlag(text, table)) return option + " 缺少数值：需要 " + std::string(row.valueHelp);
    // An empty argument gets its own message; integerOf would otherwise call it not an integer.
    if (text.empty()) return option + " 的值是空的";
    // A word row takes no number: schedule ON matches on and is stored as 1, and anything else
    // gets a message listing the accepted words.
    if (!row.words.empty()) {
        for (std::size_t i = 0; i < row.words.size(); ++i) {
            if (sameIgnoringCase(text, row.words[i])) {
                value = static_cast<std::int32_t>(i);
                return {};
            }
        }
        return option + " 的值只能是 " + wordsText(row) + "：" + text;
    }
    const std::optional<std::int64_t> number = integerOf(text);
    if (!number) return option + " 的数值不是整数：" + text;
    // The range check runs before the cast, so a capped number or one past int32 is reported and
    // never narrowed; brightness 150 fails against -100..100.
    if (*number < row.lowest || *number > row.highest) return option + " 的数值超出范围 " + rangeText(row) + "：" + text;
    value = static_cast<std::int32_t>(*number);
    return {};
}

// Any argument: not too long, printable ASCII only.
std::string problemOfText(const std::string& argument) {
    // The limit counts bytes, so a 300-byte argument is refused and its size is named.
    if (argument.size() > longestArgument) return "参数太长（" + std::to_string(argument.size()) + " 个字节）";
    for (unsigned char c : argument) {
        // Every byte of a multibyte UTF-8 character is 0x80 or more, so any non-ASCII text stops
        // here.
        if (c >= 0x80) return "参数只能用英文字母、数字和符号：" + argument;
        if (c < 0x20 || c == 0x7F) return "参数中有控制字符";
    }
    return {};
}

ParsedCommandLine badUsage(std::string problem) {
    return {std::nullopt, std::move(problem)};
}

}  // namespace

// A view over the rows array, which lasts as long as the program.
std::span<const CommandRow> commandTable() {
    return rows;
}

// A linear search: if two rows share a kind, the first one is returned.
const CommandRow* rowOf(CommandKind kind, std::span<const CommandRow> table) {
    for (const CommandRow& row : table) {
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

bool isDeviceName(std::string_view text) {
    constexpr std::string_view prefix = "\\\\.\\";
    if (!text.starts_with(prefix) || text.size() == prefix.size() || text.size() > longestDeviceName) return false;
    return std::all_of(text.begin() + prefix.size(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

bool fitsRow(const CommandRow& row, const Command& command) {
    if (command.kind != row.kind || (command.flag && row.flag.empty())) return false;
    // A display is given in exactly one way, as a number with no name or as a name with number 0;
    // a row that names no display needs both fields empty.
    const bool byNumber = command.displayNumber >= 1 && command.displayNumber <= highestDisplayNumber &&
                          command.displayName.empty();
    const bool byName = command.displayNumber == 0 && isDeviceName(command.displayName);
    const bool none = command.displayNumber == 0 && command.displayName.empty();
    if (row.namesDisplay ? !(byNumber || byName) : !none) return false;
    // Every one of the mostCommandValues places is checked, so brightness 30 must come as 30, 0,
    // 0; a word value must be an index into the row's list.
    for (int i = 0; i < mostCommandValues; ++i) {
        const std::int32_t value = command.values[static_cast<std::size_t>(i)];
        if (i >= row.valueCount) {
            if (value != 0) return false;
        } else if (!row.words.empty()) {
            if (value < 0 || static_cast<std::size_t>(value) >= row.words.size()) return false;
        } else if (value < row.lowest || value > row.highest) {
            return false;
        }
    }
    return true;
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments, std::span<const CommandRow> table) {
    for (const std::string& argument : arguments) {
        // Every argument is screened first, even one that would later count as extra, so a bad
        // byte anywhere is the problem reported.
        if (std::string problem = problemOfText(argument); !problem.empty()) return badUsage(std::move(problem));
    }
    // No arguments at all is neither a command nor a problem.
    if (arguments.empty()) return {};

    const std::string& option = arguments.front();
    const CommandRow* row = commandNamed(option, table);
    if (!row) {
        if (option.empty()) return badUsage("空的参数不是命令");
        // A flag typed as the first argument gets a message naming the command it must follow, so
        // --linear points to --restore.
        if (const CommandRow* owner = rowWithFlag(option, table))
            return badUsage(option + " 只能跟在 --" + std::string(firstName(*owner)) + " 后面");
        return badUsage("未知的命令：" + option);
    }

    Command command{row->kind};
    std::size_t next = 1;
    // The display comes before the values: --correction 2 -10 gives display 2 and the values -10,
    // 0, 0.
    if (row->namesDisplay) {
        if (next >= arguments.size()) return badUsage(option + " 缺少数值：需要 " + std::string(row->valueHelp));
        std::string problem = readDisplay(*row, option, arguments[next++], table, command);
        if (!problem.empty()) return badUsage(std::move(problem));
    }
    // next moves with i, so after the loop it points just past the last value read.
    for (int i = 0; i < row->valueCount; ++i, ++next) {
        if (next >= arguments.size()) return badUsage(option + " 缺少数值：需要 " + std::string(row->valueHelp));
        std::string problem = readValue(*row, option, arguments[next], table, command.values[static_cast<std::size_t>(i)]);
        if (!problem.empty()) return badUsage(std::move(problem));
    }
    // The flag is taken only right after the values, as in --restore --linear.
    if (next < arguments.size() && !row->flag.empty() && typesOption(arguments[next], row->flag)) {
        command.flag = true;
        ++next;
    }
    // Whatever is still left is an error. A second command is reported as such, a flag that
    // belongs to another command points to its owner, and a repeat of the row's own flag is simply
    // extra.
    if (next < arguments.size()) {
        const std::string& extra = arguments[next];
        if (commandNamed(extra, table)) return badUsage("一次只能给一个命令：" + option + " 和 " + extra);
        if (const CommandRow* owner = rowWithFlag(extra, table); owner && owner != row)
            return badUsage(extra + " 只能跟在 --" + std::string(firstName(*owner)) + " 后面");
        return badUsage("多余的参数：" + extra);
    }
    return {command, {}};
}

std::string usageText(const std::string& programName, UsageLayout layout, std::span<const CommandRow> table) {
    struct Line {
        std::string typed, meaning;
    };
    // The first line describes a start with no command and has no row of its own.
    std::vector<Line> lines{{"（无命令）", "启动程序；已在运行时把它的窗口显示在前面"}};
    std::size_t widest = 0;
    for (const CommandRow& row : table) {
        std::string typed = "--" + std::string(firstName(row));
        if (!row.valueHelp.empty()) typed += " " + std::string(row.valueHelp);
        if (!row.flag.empty()) typed += " [--" + std::string(row.flag) + "]";
        std::string meaning(row.meaning);
        // Only rows that take numbers get a range: color's meaning ends in （各 -50..50）, while word
        // rows already show their words in valueHelp.
        if (row.valueCount > 0 && row.words.empty()) {
            meaning += std::string(row.valueCount > 1 ? "（各 " : "（") + rangeText(row) + "）";
        }
        widest = std::max(widest, typed.size());
        lines.push_back({std::move(typed), std::move(meaning)});
    }
    std::string text = "用法：" + programName + " [命令]\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The first line's column is Chinese: three bytes a character, two columns wide.
        const std::size_t width = i == 0 ? 10 : lines[i].typed.size();
        // Pads the typed column so that every meaning starts at column widest + 2, with at least
        // one space: with widest 24 and a typed part of 10 bytes, the gap is 24 + 2 - 10 = 16
        // spaces.
        const std::string gap =
            layout == UsageLayout::tabbed ? "\t" : std::string(widest + 2 - std::min(widest + 1, width), ' ');
        text += "  " + lines[i].typed + gap + lines[i].meaning + "\n";
    }
    text += "--restore：程序在运行时同 --exit；否则按恢复记录写回，没有记录时加 --linear 写入默认（线性）伽马曲线；两种情况都把额外调暗设为 0，并把程序改过的显示器背光调回原来的亮度。\n";
    // The line that explains D appears only when some row names a display.
    if (std::any_of(table.begin(), table.end(), [](const CommandRow& row) { return row.namesDisplay; }))
        text += "D：显示器，--status 显示的编号（number=），或设备名（如 \\\\.\\DISPLAY2）。\n";
    text += "命令也可写作 -night 或 /night，不区分大小写；-h、/? 同 --help。一次只给一个命令。\n";
    text += "退出码：0 完成；1 未能完成（程序没有运行、显示器拒绝、没有及时答复）；2 用法错误。\n";
    return text;
}
