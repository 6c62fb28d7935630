#include "pause/pause_settings.h"

#include <algorithm>

#include "integration/settings.h"

namespace {

constexpr std::string_view separator = "; ";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Why a name cannot be a program's file name; none when it can.
const char* faultOfName(std::string_view name) {
    if (name.find_first_of("\\/:") != std::string_view::npos) return "是路径，只写文件名，如 vlc.exe";
    const bool unusable = std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || std::string_view("<>\"|?*").find(c) != std::string_view::npos;
    });
    return unusable ? "不是文件名" : nullptr;
}

// One more thing said of the list: "“name”" and what of it.
void say(std::string& faults, std::string_view name, std::string_view saying) {
    if (!faults.empty()) faults += "；";
    if (!name.empty()) {
        faults += "“";
        faults += name;
        faults += "”";
    }
    faults += saying;
}

}  // namespace

ProgramList readProgramList(std::string_view text) {
    ProgramList list;
    if (trimmed(text).empty()) return list;
    std::size_t count = 0;
    bool emptyName = false;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        const std::string_view name = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (name.empty()) {
            emptyName = true;
        } else if (const char* fault = faultOfName(name)) {
            say(list.faults, name, fault);
        } else if (!listsProgram(list.names, name)) {
            static_assert(mostPausePrograms == 32, "the text below names it");
            if (count++ == mostPausePrograms) {
                say(list.faults, name, "起超过 32 个，没有采用");
                break;
            }
            if (!list.names.empty()) list.names += separator;
            list.names += name;
        }
    }
    if (emptyName) say(list.faults, {}, "有空的名称");
    return list;
}

bool listsProgram(std::string_view list, std::string_view program) {
    while (!list.empty()) {
        const std::size_t end = list.find(separator);
        if (sameIgnoringCase(list.substr(0, end), program)) return true;
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + separator.size());
    }
    return false;
}
