// The settings-file seam for the native build: the run directory is a fresh
// temporary folder, and INI access is done on real files with the per-key
// contract of the Windows private-profile API (names compared without regard to
// case, blanks around names and values dropped, a pair of quotes around a value
// removed, the first match wins, a write touches only its own line).
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/settings_file.h"
#include "tests/fake/fake.h"

namespace {

std::string unixPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::vector<std::string> fileLines(const std::string& path, bool& exists) {
    std::ifstream in(path, std::ios::binary);
    exists = static_cast<bool>(in);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::optional<std::string> sectionName(const std::string& line) {
    std::string text = trimmed(line);
    if (text.empty() || text.front() != '[') return std::nullopt;
    std::size_t close = text.find(']');
    return trimmed(text.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

struct KeyLine {
    std::string name, value;
};

std::optional<KeyLine> keyLine(const std::string& line) {
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) return std::nullopt;
    return KeyLine{trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1))};
}

// Where the key's line is (or would go) in the first section of that name.
struct Place {
    std::optional<std::size_t> section;  // the header's line
    std::optional<std::size_t> key;      // the key's line
    std::size_t insertAt = 0;            // after the section's last entry
};

Place find(const std::vector<std::string>& lines, const std::string& section, const std::string& key) {
    Place place;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::optional<std::string> name = sectionName(lines[i]);
        if (!name) continue;
        if (!sameName(*name, section)) continue;
        place.section = i;
        place.insertAt = i + 1;
        for (std::size_t j = i + 1; j < lines.size() && !sectionName(lines[j]); ++j) {
            if (!trimmed(lines[j]).empty()) place.insertAt = j + 1;
            std::optional<KeyLine> entry = keyLine(lines[j]);
            if (entry && !place.key && sameName(entry->name, key)) place.key = j;
        }
        return place;
    }
    return place;
}

}  // namespace

std::string runDirectory() {
    return fake.runDirectory;
}

std::string iniRead(const std::string& file, const std::string& section, const std::string& key) {
    fake.log.push_back("iniRead(" + section + "," + key + ")");
    bool exists = false;
    std::vector<std::string> lines = fileLines(unixPath(file), exists);
    Place place = find(lines, section, key);
    if (!place.key) return {};
    std::string value = keyLine(lines[*place.key])->value;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

std::vector<std::string> iniKeyNames(const std::string& file, const std::string& section) {
    fake.log.push_back("iniKeyNames(" + section + ")");
    bool exists = false;
    std::vector<std::string> lines = fileLines(unixPath(file), exists);
    Place place = find(lines, section, "");
    std::vector<std::string> names;
    if (!place.section) return names;
    for (std::size_t j = *place.section + 1; j < lines.size() && !sectionName(lines[j]); ++j) {
        if (std::optional<KeyLine> entry = keyLine(lines[j]); entry && !entry->name.empty()) names.push_back(entry->name);
    }
    return names;
}

bool iniWrite(const std::string& file, const std::string& section, const std::string& key,
              const std::string& value) {
    fake.log.push_back("iniWrite(" + section + "," + key + "," + value + ")");
    const std::string path = unixPath(file);
    bool exists = false;
    std::vector<std::string> lines = fileLines(path, exists);
    Place place = find(lines, section, key);
    const std::string entry = key + "=" + value;
    if (place.key) {
        lines[*place.key] = entry;
    } else if (place.section) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place.insertAt), entry);
    } else {
        if (!lines.empty() && !trimmed(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + section + "]");
        lines.push_back(entry);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << "\r\n";
    out.close();
    return static_cast<bool>(out);  // false for a folder in the file's place, as Windows gives
}
