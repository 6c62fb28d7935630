// The window in front, followed through the system's window events. The
// hooks are out of context (the events come to this thread as messages, no
// DLL goes into other processes) and skip this process: its own windows are
// told by WM_ACTIVATEAPP instead (window.cpp). Moves and the end of a window
// are followed only for the process in front, whose events are few; every
// event but those of the window in front is dropped here.
#include <windows.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/foreground.h"
#include "platform/win32/handles.h"
#include "platform/win32/internal.h"
#include "platform/win32/text.h"

namespace {

constexpr DWORD hookFlags = WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS;

bool following = false;
HWINEVENTHOOK foregroundHook = nullptr;
HWINEVENTHOOK minimiseHook = nullptr;
// Of the process in front only: the location of every window and every
// caret and pointer move of all processes would wake this thread for nothing.
HWINEVENTHOOK locationHook = nullptr;
HWINEVENTHOOK destroyHook = nullptr;
DWORD processInFront = 0;  // whose moves and ends are hooked
HWND inFront = nullptr;    // the window the last foreground event named

void unhook(HWINEVENTHOOK& hook) {
    if (hook) UnhookWinEvent(hook);
    hook = nullptr;
}

void CALLBACK onWindowEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD);

HWINEVENTHOOK hook(DWORD event, DWORD lastEvent, DWORD process = 0) {
    return SetWinEventHook(event, lastEvent, nullptr, onWindowEvent, process, 0, hookFlags);
}

void followProcessOf(HWND window) {
    inFront = window;
    DWORD process = 0;
    if (window) GetWindowThreadProcessId(window, &process);
    if (process == processInFront) return;
    unhook(locationHook);
    unhook(destroyHook);
    processInFront = process;
    if (!process) return;
    locationHook = hook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, process);
    destroyHook = hook(EVENT_OBJECT_DESTROY, EVENT_OBJECT_DESTROY, process);
}

void CALLBACK onWindowEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (!following || !window || object != OBJID_WINDOW || child != CHILDID_SELF) return;
    if (event == EVENT_SYSTEM_FOREGROUND) {
        followProcessOf(window);
    } else if (window != inFront) {
        return;
    }
    report(mainWindowSource, Event::foregroundChanged);
}

// The desktop, the taskbars and the shell's own windows: never a program's full screen.
bool isShellWindow(HWND window) {
    if (window == GetDesktopWindow() || window == GetShellWindow()) return true;
    wchar_t name[32] = {};
    const int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
    const std::wstring_view windowClass(name, static_cast<std::size_t>(std::max(length, 0)));
    constexpr std::array<std::wstring_view, 4> shellClasses{L"Progman", L"WorkerW", L"Shell_TrayWnd",
                                                            L"Shell_SecondaryTrayWnd"};
    for (std::wstring_view shellClass : shellClasses) {
        if (windowClass == shellClass) return true;
    }
    return false;
}

}  // namespace

void followForeground(bool on) {
    following = on;
    if (on && !foregroundHook) {
        foregroundHook = hook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND);
        minimiseHook = hook(EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZEEND);
        followProcessOf(GetForegroundWindow());
    } else if (!on) {
        unhook(foregroundHook);
        unhook(minimiseHook);
        followProcessOf(nullptr);
    }
}

void reportOwnWindowInFront() {
    if (!following) return;
    followProcessOf(nullptr);  // this process's own events are skipped anyway
    report(mainWindowSource, Event::foregroundChanged);
}

ForegroundWindow foregroundWindow() {
    ForegroundWindow found;
    HWND window = GetForegroundWindow();
    if (!window) return found;
    found.handle = reinterpret_cast<NativeHandle>(window);
    // The process is per-monitor aware: physical pixels, as the displays' areas are.
    RECT area{};
    if (GetWindowRect(window, &area)) found.area = {area.left, area.top, area.right, area.bottom};
    found.minimised = IsIconic(window) != FALSE;
    found.framedMaximised =
        IsZoomed(window) && (GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    found.own = process == GetCurrentProcessId();
    found.shell = isShellWindow(window);
    return found;
}

std::string processFileName(NativeHandle window) {
    DWORD process = 0;
    GetWindowThreadProcessId(reinterpret_cast<HWND>(window), &process);
    // Limited information is granted also for elevated processes and services.
    const OwnedHandle opened(process ? OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process) : nullptr);
    wchar_t path[MAX_PATH * 2] = {};
    DWORD length = static_cast<DWORD>(std::size(path));
    if (!opened || !QueryFullProcessImageNameW(opened.get(), 0, path, &length)) return {};
    const std::wstring_view full(path, length);
    const std::size_t slash = full.find_last_of(L"\\/");
    return narrow(slash == std::wstring_view::npos ? full : full.substr(slash + 1));
}
