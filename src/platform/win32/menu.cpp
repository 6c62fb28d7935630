// The hidden menu "启动", popped up from the tray, and the modal message box.
#include <windows.h>

#include "platform/toolkit.h"
#include "platform/win32/handles.h"
#include "platform/win32/internal.h"
#include "platform/win32/text.h"
#include "shell/events.h"

namespace {

// The top-level entry is never attached as a menu bar; only its items show.
OwnedMenu startMenu;
bool anchorRemembered = false;
POINT anchor{};

}  // namespace

void createMenu() {
    startMenu.reset(CreatePopupMenu());
    for (std::size_t i = 0; i < menuLayout.size(); ++i)
        AppendMenuW(startMenu.get(), MF_STRING, firstMenuId + i, widen(menuLayout[i].text).c_str());
}

bool handleMenuCommand(WPARAM wParam) {
    int id = LOWORD(wParam);
    if (HIWORD(wParam) != 0 || id < firstMenuId || id >= firstMenuId + static_cast<int>(menuLayout.size()))
        return false;
    raiseEvent({SourceKind::menuItem, static_cast<int>(menuLayout[id - firstMenuId].item)}, Event::click);
    return true;
}

void rememberMenuAnchor(int x, int y) {
    anchor = {x, y};
    anchorRemembered = true;
}

void popupMenu() {
    if (!mainWindow || !startMenu) return;
    POINT at = anchor;
    if (!anchorRemembered) GetCursorPos(&at);
    anchorRemembered = false;
    // Without the foreground the menu would not close on a click elsewhere.
    SetForegroundWindow(mainWindow);
    UINT alignment = GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
    // The choice arrives as a posted WM_COMMAND, so its handler runs after this one ends.
    TrackPopupMenuEx(startMenu.get(), alignment | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON, at.x, at.y, mainWindow,
                     nullptr);
    PostMessageW(mainWindow, WM_NULL, 0, 0);
}

void messageBox(const std::string& text, int flags, const std::string& title) {
    MessageBoxW(mainWindow, widen(text).c_str(), widen(title).c_str(), MB_OK | static_cast<UINT>(flags));
}
