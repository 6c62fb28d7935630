// A small Windows helper for the scripts, run under Wine beside the program:
// it waits for the main window, closes it the way a user does, and reads or
// sets the display's ramp.
//
//   wincontrol wait  CLASS SECONDS   once a window of CLASS shows: prints its
//                                    screen rectangle as "x y width height"
//   wincontrol close CLASS SECONDS   posts WM_CLOSE to it, waits for its process
//                                    to end and prints its exit code
//   wincontrol ramp                  prints the display's ramp, in short
//   wincontrol gamma VALUE           writes a gamma curve to the display
//   wincontrol keys alt+f10          presses a key chord as the keyboard does
//
// Exit codes: 0 done, 1 no such window in time, 2 the process did not end in
// time, 3 a display call failed, 64 a wrong command line.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace {

struct Search {
    const wchar_t* className;
    bool visibleOnly;
    HWND found;
};

BOOL CALLBACK findWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    if (std::wcscmp(name, search->className) != 0) return TRUE;
    if (search->visibleOnly && !IsWindowVisible(window)) return TRUE;
    search->found = window;
    return FALSE;
}

HWND waitForWindow(const wchar_t* className, bool visibleOnly, DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        Search search{className, visibleOnly, nullptr};
        EnumWindows(findWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found || GetTickCount64() >= end) return search.found;
        Sleep(100);
    }
}

DWORD seconds(const wchar_t* text) {
    return static_cast<DWORD>(std::wcstoul(text, nullptr, 10)) * 1000;
}

int waitCommand(const wchar_t* className, DWORD milliseconds) {
    HWND window = waitForWindow(className, true, milliseconds);
    if (!window) return 1;
    // A window that has just shown may still be painting its controls.
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId)) {
        WaitForInputIdle(process, 5000);
        CloseHandle(process);
    }
    RECT rect{};
    GetWindowRect(window, &rect);
    std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return 0;
}

int closeCommand(const wchar_t* className, DWORD milliseconds) {
    // The window may be hidden in the tray: WM_CLOSE closes it all the same.
    HWND window = waitForWindow(className, false, milliseconds);
    if (!window) return 1;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (!process) return IsWindow(window) ? 2 : 0;
    DWORD waited = WaitForSingleObject(process, milliseconds);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    if (waited != WAIT_OBJECT_0) return 2;
    std::printf("%lu\n", code);
    return 0;
}

int rampCommand() {
    WORD ramp[3][256] = {};
    HDC screen = GetDC(nullptr);
    BOOL read = GetDeviceGammaRamp(screen, ramp);
    ReleaseDC(nullptr, screen);
    if (!read) return 3;
    std::printf("red[128]=%u red[255]=%u green[255]=%u blue[255]=%u\n", ramp[0][128], ramp[0][255], ramp[1][255],
                ramp[2][255]);
    return 0;
}

int gammaCommand(double gamma) {
    WORD ramp[3][256] = {};
    for (int channel = 0; channel < 3; ++channel)
        for (int i = 0; i < 256; ++i)
            ramp[channel][i] = static_cast<WORD>(65535.0 * std::pow(i / 255.0, gamma) + 0.5);
    HDC screen = GetDC(nullptr);
    BOOL written = SetDeviceGammaRamp(screen, ramp);
    ReleaseDC(nullptr, screen);
    return written ? 0 : 3;
}

int keysCommand(const std::wstring& chord) {
    std::vector<WORD> keys;
    size_t start = 0;
    while (start <= chord.size()) {
        size_t end = chord.find(L'+', start);
        std::wstring name = chord.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
        const long function = name.size() >= 2 && name[0] == L'f' ? std::wcstol(name.c_str() + 1, nullptr, 10) : 0;
        if (name == L"alt") {
            keys.push_back(VK_MENU);
        } else if (name == L"ctrl") {
            keys.push_back(VK_CONTROL);
        } else if (name == L"shift") {
            keys.push_back(VK_SHIFT);
        } else if (function >= 1 && function <= 24) {
            keys.push_back(static_cast<WORD>(VK_F1 + function - 1));
        } else {
            return 64;
        }
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Sleep(500);  // the program handles the hotkey before this process goes
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"wait" && argc == 4) return waitCommand(argv[2], seconds(argv[3]));
    if (command == L"close" && argc == 4) return closeCommand(argv[2], seconds(argv[3]));
    if (command == L"ramp" && argc == 2) return rampCommand();
    if (command == L"gamma" && argc == 3) return gammaCommand(std::wcstod(argv[2], nullptr));
    if (command == L"keys" && argc == 3) return keysCommand(argv[2]);
    std::fputs("usage: wincontrol wait|close CLASS SECONDS | ramp | gamma VALUE | keys CHORD\n", stderr);
    return 64;
}
