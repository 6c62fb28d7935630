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

bool iniWrite(const std::string& file, const std::string& section, const std::string& key,
              const std::string& value) {
    return WritePrivateProfileStringW(widen(section).c_str(), widen(key).c_str(), widen(value).c_str(),
                               widen(file).c_str()) != FALSE;
}
