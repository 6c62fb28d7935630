// Save.ini through the system's own per-key private-profile API.
#include <windows.h>

#include "platform/settings_file.h"
#include "platform/win32/text.h"

std::string runDirectory() {
    const std::wstring path = moduleFilePath();
    return narrow(path.substr(0, path.find_last_of(L"\\/")));
}

std::string iniRead(const std::string& file, const std::string& section, const std::string& key) {
    const std::wstring wideFile = widen(file), wideSection = widen(section), wideKey = widen(key);
    // Grow the buffer until the value fits; a value longer than any the program
    // writes is cut at 64K characters.
    for (DWORD size = 256;; size *= 2) {
        std::wstring value(size, L'\0');
        DWORD length = GetPrivateProfileStringW(wideSection.c_str(), wideKey.c_str(), L"", value.data(), size,
                                                wideFile.c_str());
        if (length < size - 1 || size >= 65536) {
            value.resize(length);
            return narrow(value);
        }
    }
}

std::vector<std::string> iniKeyNames(const std::string& file, const std::string& section) {
    const std::wstring wideFile = widen(file), wideSection = widen(section);
    // With no key named, the API hands over every key's name, each ending in
    // a NUL, the list in one more; a list that does not fit is cut short.
    for (DWORD size = 1024;; size *= 2) {
        std::wstring names(size, L'\0');
        const DWORD length =
            GetPrivateProfileStringW(wideSection.c_str(), nullptr, L"", names.data(), size, wideFile.c_str());
        if (length < size - 2 || size >= 1024 * 1024) {
            std::vector<std::string> keys;
            for (std::size_t at = 0; at < length && names[at] != L'\0';) {
                const std::size_t end = names.find(L'\0', at);
                keys.push_back(narrow(names.substr(at, end - at)));
                at = end + 1;
            }
            return keys;
        }
    }
}

bool iniWrite(const std::string& file, const std::string& section, const std::string& key,
              const std::string& value) {
    return WritePrivateProfileStringW(widen(section).c_str(), widen(key).c_str(), widen(value).c_str(),
                               widen(file).c_str()) != FALSE;
}
