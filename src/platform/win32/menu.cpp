// The window's menus: the hidden one popped up from the tray and the items the
// program adds to its system menu; and the modal message box.
#include <windows.h>

#include <vector>

#include "platform/dialog.h"
#include "platform/toolkit.h"
#include "platform/win32/handles.h"
#include "platform/win32/identifiers.h"
#include "platform/win32/internal.h"
#include "platform/win32/text.h"

namespace {

// The top-level entry is never attached as a menu bar; only its items show.
OwnedMenu startMenu;
bool anchorRemembered = false;
POINT anchor{};
std::vector<SystemMenuItemLayout> systemMenuItems;

}  // namespace

void createMenu() {
    startMenu.reset(CreatePopupMenu());
    const std::span<const MenuItemLayout> items = windowLayout->menu;
    for (std::size_t i = 0; i < items.size(); ++i)
        AppendMenuW(startMenu.get(), MF_STRING, firstMenuId + i, widen(items[i].text).c_str());
}

bool handleMenuCommand(WPARAM wParam) {
    int id = LOWORD(wParam);
    const std::span<const MenuItemLayout> items = windowLayout->menu;
    if (HIWORD(wParam) != 0 || id < firstMenuId || id >= firstMenuId + static_cast<int>(items.size())) return false;
    report(sourceOf(items[static_cast<std::size_t>(id - firstMenuId)].item), Event::click);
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

void messageBox(const std::string& text, MessageBoxKind kind, const std::string& title) {
    UINT icon = MB_ICONINFORMATION;
    if (kind == MessageBoxKind::warning) icon = MB_ICONWARNING;
    if (kind == MessageBoxKind::error) icon = MB_ICONERROR;
    MessageBoxW(mainWindow, widen(text).c_str(), widen(title).c_str(), MB_OK | icon);
}

void addSystemMenuItems(std::span<const SystemMenuItemLayout> items) {
    HMENU menu = mainWindow ? GetSystemMenu(mainWindow, FALSE) : nullptr;
    if (!menu) return;
    // Above the close item, set apart from it as the other items are.
    int position = GetMenuItemCount(menu);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (GetMenuItemID(menu, static_cast<UINT>(i)) == SC_CLOSE) {
            position = i;
            break;
        }
    }
    for (const SystemMenuItemLayout& item : items) {
        const UINT id = firstSystemMenuId + systemMenuIdStep * static_cast<UINT>(systemMenuItems.size());
        InsertMenuW(menu, static_cast<UINT>(position++), MF_BYPOSITION | MF_STRING, id, widen(item.text).c_str());
        systemMenuItems.push_back(item);
    }
    InsertMenuW(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}

void setSystemMenuItemText(SystemMenuItem item, const std::string& text) {
    HMENU menu = mainWindow ? GetSystemMenu(mainWindow, FALSE) : nullptr;
    for (std::size_t i = 0; menu && i < systemMenuItems.size(); ++i) {
        if (systemMenuItems[i].item != item) continue;
        const UINT id = firstSystemMenuId + systemMenuIdStep * static_cast<UINT>(i);
        ModifyMenuW(menu, id, MF_BYCOMMAND | MF_STRING, id, widen(text).c_str());
    }
}

bool handleSystemMenuCommand(WPARAM wParam) {
    const UINT id = static_cast<UINT>(wParam) & 0xFFF0;
    for (std::size_t i = 0; i < systemMenuItems.size(); ++i) {
        if (id == firstSystemMenuId + systemMenuIdStep * i) {
            report(sourceOf(systemMenuItems[i].item), Event::click);
            return true;
        }
    }
    return false;
}
