// The main window's one notification-area icon, and the pointer gestures on it
// reported as tray gestures: a left click, a double click (or the keyboard's
// selection), a right click (or the context-menu key).
#include <windows.h>
#include <shellapi.h>
#include <windowsx.h>

#include "platform/icon_file.h"
#include "platform/toolkit.h"
#include "platform/win32/handles.h"
#include "platform/win32/identifiers.h"
#include "platform/win32/internal.h"
#include "platform/win32/text.h"

namespace {

constexpr UINT trayCallbackMessage = WM_APP + 1;
constexpr UINT_PTR singleClickTimer = 1;

// Whether the program wants its icon shown, not whether the last shell call
// succeeded: at logon the taskbar may not exist yet, and TaskbarCreated then
// brings the icon in; a call that timed out may still have added it.
bool trayIconWanted = false;
OwnedIcon trayIcon;
std::wstring trayTip;
// A double click also begins with a single one; the click waits until it is
// clear that no second click follows.
DWORD doubleClickUntil = 0;
WPARAM singleClickAnchor = 0;

NOTIFYICONDATAW iconData(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = trayIconId;
    return data;
}

bool addOrModify(DWORD action) {
    NOTIFYICONDATAW data = iconData(mainWindow);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    data.uCallbackMessage = trayCallbackMessage;
    data.hIcon = trayIcon.get();
    lstrcpynW(data.szTip, trayTip.c_str(), ARRAYSIZE(data.szTip));
    if (!Shell_NotifyIconW(action, &data)) return false;
    if (action == NIM_ADD) {
        data.uVersion = NOTIFYICON_VERSION_4;
        Shell_NotifyIconW(NIM_SETVERSION, &data);
    }
    return true;
}

void reportGesture(TrayGesture gesture, WPARAM anchor) {
    // The menu opens where the shell says the gesture happened, which for the
    // keyboard is the icon itself rather than the pointer.
    rememberMenuAnchor(GET_X_LPARAM(anchor), GET_Y_LPARAM(anchor));
    report(mainWindowSource, Event::trayNotification, static_cast<int>(gesture));
}

}  // namespace

UINT taskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

void setTrayIcon(const std::vector<std::uint8_t>& icon, const std::string& tip) {
    if (!mainWindow) return;
    // The taskbar draws its icons at the system DPI, whichever monitor the window is on.
    int size = GetSystemMetricsForDpi(SM_CXSMICON, GetDpiForSystem());
    std::optional<IconImage> image = bestIconImage(icon, size);
    trayIcon.reset(image ? CreateIconFromResourceEx(const_cast<BYTE*>(image->bits.data()),
                                                    static_cast<DWORD>(image->bits.size()), TRUE, 0x00030000,
                                                    size, size, LR_DEFAULTCOLOR)
                         : nullptr);
    trayTip = widen(tip);
    // Each call waits for the taskbar's process: an icon not put yet (every
    // start) is added straight away, not first asked for in vain.
    const DWORD first = trayIconWanted ? NIM_MODIFY : NIM_ADD;
    if (!addOrModify(first)) addOrModify(first == NIM_ADD ? NIM_MODIFY : NIM_ADD);
    trayIconWanted = true;
}

void removeTrayIcon() {
    if (mainWindow) removeTrayIconOf(mainWindow);
}

void removeTrayIconOf(HWND window) {
    NOTIFYICONDATAW data = iconData(window);
    Shell_NotifyIconW(NIM_DELETE, &data);  // nothing happens when there is none
    trayIconWanted = false;
    KillTimer(window, singleClickTimer);
}

bool handleTrayMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == trayCallbackMessage) {
        switch (LOWORD(lParam)) {
        case NIN_SELECT:
            if (static_cast<LONG>(GetTickCount() - doubleClickUntil) < 0) return true;
            singleClickAnchor = wParam;
            SetTimer(mainWindow, singleClickTimer, GetDoubleClickTime(), nullptr);
            return true;
        case WM_LBUTTONDBLCLK:
            KillTimer(mainWindow, singleClickTimer);
            doubleClickUntil = GetTickCount() + GetDoubleClickTime();
            reportGesture(TrayGesture::doubleClick, wParam);
            return true;
        case NIN_KEYSELECT:
            reportGesture(TrayGesture::doubleClick, wParam);
            return true;
        case WM_CONTEXTMENU:
            reportGesture(TrayGesture::contextMenu, wParam);
            return true;
        }
        return true;
    }
    if (message == WM_TIMER && wParam == singleClickTimer) {
        KillTimer(mainWindow, singleClickTimer);
        reportGesture(TrayGesture::click, singleClickAnchor);
        return true;
    }
    // Explorer restarted: the icon it showed is gone, so put it back.
    if (message == taskbarCreatedMessage() && taskbarCreatedMessage() != 0) {
        if (trayIconWanted) addOrModify(NIM_ADD);
        return true;
    }
    return false;
}
