#include "screenshots.h"

#include <windows.h>

#include "app_process.h"

namespace {

// ImageMagick's geometry of the window's rectangle, or nothing for the whole screen.
std::wstring cropOf(HWND window) {
    RECT place{};
    if (!window || !GetWindowRect(window, &place)) return L"";
    return L" -crop " + std::to_wstring(place.right - place.left) + L"x" + std::to_wstring(place.bottom - place.top) +
           L"+" + std::to_wstring(place.left) + L"+" + std::to_wstring(place.top) + L" +repage";
}

}  // namespace

void takeScreenshot(const std::string& name) {
    takeScreenshot(name, nullptr);
}

void takeScreenshot(const std::string& name, HWND window) {
    std::wstring folder = environmentValue(L"E2E_SCREENSHOT_DIR_UNIX");
    if (folder.empty()) return;
    pumpFor(700);  // let every window finish painting
    std::wstring unixPath = folder + L"/" + std::wstring(name.begin(), name.end()) + L".png";
    std::wstring windowsPath = L"Z:" + unixPath;
    for (wchar_t& c : windowsPath)
        if (c == L'/') c = L'\\';
    DeleteFileW(windowsPath.c_str());
    // ImageMagick's import is a Unix program; Wine starts it like any other, but
    // does not wait for it, so the picture is ready once its file stops growing.
    std::wstring command = L"/usr/bin/import -window root" + cropOf(window) + L" \"" + unixPath + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    LONGLONG lastSize = -1;
    for (int waited = 0; waited < 100; ++waited) {
        pumpFor(100);
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(windowsPath.c_str(), GetFileExInfoStandard, &data)) continue;
        LONGLONG size = (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        if (size > 0 && size == lastSize) return;
        lastSize = size;
    }
}
