#include "window_reading.h"

#include <commctrl.h>
#include <shellapi.h>

#include <vector>

#include "app_process.h"
#include "platform/win32/identifiers.h"
#include "user_input.h"

HWND controlAt(HWND mainWindow, Control control) {
    return GetDlgItem(mainWindow, controlId(control));
}

std::wstring windowText(HWND window) {
    wchar_t text[1024] = {};
    // WM_GETTEXT crosses processes; GetWindowText would not for controls.
    SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

std::wstring className(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

RECT clientRect(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetAncestor(control, GA_ROOT), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

int sliderPosition(HWND trackbar) {
    return static_cast<int>(SendMessageW(trackbar, TBM_GETPOS, 0, 0));
}

bool ticked(HWND checkbox) {
    return SendMessageW(checkbox, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

RECT remoteRect(HWND control, UINT message) {
    RECT rect{};
    DWORD processId = 0;
    GetWindowThreadProcessId(control, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (!process) return rect;
    void* remote = VirtualAllocEx(process, nullptr, sizeof rect, MEM_COMMIT, PAGE_READWRITE);
    if (remote) {
        SendMessageW(control, message, 0, reinterpret_cast<LPARAM>(remote));
        ReadProcessMemory(process, remote, &rect, sizeof rect, nullptr);
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return rect;
}

namespace {

// Icon handles do not cross processes, so an icon is told by its pixels: those
// on the screen against a standard icon drawn on the same background.
std::vector<COLORREF> screenPixels(const RECT& area) {
    std::vector<COLORREF> pixels;
    HDC screen = GetDC(nullptr);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) pixels.push_back(GetPixel(screen, x, y));
    ReleaseDC(nullptr, screen);
    return pixels;
}

std::vector<COLORREF> iconPixels(HICON icon, int width, int height, COLORREF background) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(background);
    RECT all{0, 0, width, height};
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    DrawIconEx(memory, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(memory, x, y));
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

struct OwnedSearch {
    HWND owner;
    const wchar_t* windowClass;
    HWND found;
};

BOOL CALLBACK findOwned(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<OwnedSearch*>(parameter);
    if (className(window) == search->windowClass && GetWindow(window, GW_OWNER) == search->owner &&
        IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK findMenu(HWND window, LPARAM parameter) {
    if (className(window) == L"#32768" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(parameter) = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

TextColour textColourOnScreen(HWND label) {
    RECT area;
    GetWindowRect(label, &area);
    bool dark = false;
    for (COLORREF pixel : screenPixels(area)) {
        int r = GetRValue(pixel), g = GetGValue(pixel), b = GetBValue(pixel);
        if (r > 160 && g < 90 && b < 90) return TextColour::red;
        if (r < 90 && g < 90 && b < 90) dark = true;
    }
    return dark ? TextColour::black : TextColour::none;
}

HWND shownOwnedWindow(HWND owner, const wchar_t* windowClass) {
    OwnedSearch search{owner, windowClass, nullptr};
    EnumWindows(findOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

namespace {

// A message box shows before it is complete: its text and its icon come
// after the window, and on a loaded machine a test reads them in between.
bool messageBoxComplete(HWND box) {
    if (messageBoxText(box).empty()) return false;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (className(child) == L"Static" && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            return messageBoxIcon(box) != nullptr;
    }
    return true;
}

}  // namespace

HWND waitForMessageBox(HWND owner, DWORD milliseconds) {
    DWORD end = GetTickCount() + milliseconds;
    HWND box = shownOwnedWindow(owner, L"#32770");
    while (!box && static_cast<LONG>(end - GetTickCount()) > 0) {
        pumpFor(50);
        box = shownOwnedWindow(owner, L"#32770");
    }
    // Found: give it the rest of the time to be drawn in full.
    while (box && IsWindow(box) && !messageBoxComplete(box) && static_cast<LONG>(end - GetTickCount()) > 0)
        pumpFor(50);
    return box;
}

std::wstring messageBoxText(HWND box) {
    return windowText(GetDlgItem(box, 0xFFFF));  // the message's static control
}

const wchar_t* messageBoxIcon(HWND box) {
    HWND iconControl = nullptr;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (className(child) == L"Static" && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            iconControl = child;
    }
    if (!iconControl || !IsWindowVisible(iconControl)) return nullptr;
    int size = GetSystemMetrics(SM_CXICON);
    RECT area;
    GetWindowRect(iconControl, &area);
    area.right = area.left + size;
    area.bottom = area.top + size;
    std::vector<COLORREF> shown = screenPixels(area);
    for (const wchar_t* standard : {IDI_INFORMATION, IDI_ERROR, IDI_WARNING, IDI_QUESTION}) {
        if (iconPixels(LoadIconW(nullptr, standard), size, size, shown[0]) == shown) return standard;
    }
    return nullptr;
}

void dismissMessageBox(HWND box) {
    HWND ok = GetDlgItem(box, IDOK);
    if (!ok) ok = GetDlgItem(box, IDCANCEL);
    clickWindow(ok);
}

bool trayIconPresent(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = trayIconId;
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

HWND waitForPopupMenu(DWORD milliseconds) {
    HWND menu = nullptr;
    DWORD end = GetTickCount() + milliseconds;
    while (!menu && static_cast<LONG>(end - GetTickCount()) > 0) {
        EnumWindows(findMenu, reinterpret_cast<LPARAM>(&menu));
        if (!menu) pumpFor(50);
    }
    return menu;
}

HWND waitForSettingsDialog(HWND owner, bool shown, DWORD milliseconds) {
    const DWORD end = GetTickCount() + milliseconds;
    HWND dialog = shownOwnedWindow(owner, settingsDialogClassName);
    while ((dialog != nullptr) != shown && static_cast<LONG>(end - GetTickCount()) > 0) {
        pumpFor(50);
        dialog = shownOwnedWindow(owner, settingsDialogClassName);
    }
    return dialog;
}

HWND dialogItem(HWND dialog, DialogControl control) {
    return GetDlgItem(dialog, firstDialogControlId + indexOf(control));
}

bool hasFocus(HWND control) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(control, nullptr), &info) || !info.hwndFocus) return false;
    return info.hwndFocus == control || IsChild(control, info.hwndFocus);
}

bool liesAbove(HWND upper, HWND lower) {
    for (HWND next = GetWindow(upper, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT))
        if (next == lower) return true;
    return false;
}

namespace {

BOOL CALLBACK addMonitorInfo(HMONITOR monitor, HDC, LPRECT, LPARAM found) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    reinterpret_cast<std::vector<MONITORINFO>*>(found)->push_back(info);
    return TRUE;
}

}  // namespace

std::vector<MONITORINFO> monitorInfos() {
    std::vector<MONITORINFO> found;
    EnumDisplayMonitors(nullptr, nullptr, addMonitorInfo, reinterpret_cast<LPARAM>(&found));
    return found;
}
