#include "shell/tray.h"

#include "platform/toolkit.h"

void putTrayIcon() {
    const std::vector<std::uint8_t> icon = getIcon();
    const std::string title = getTitle();
    setTrayIcon(icon, title);
}

void onMainWindowPlacementChanged() {
    if (getWindowState() == windowStateMinimised) hideToTray();
}

void hideToTray() {
    setVisible(0);
    putTrayIcon();
}

void showFromTray() {
    if (getVisible() != 0) return;
    setVisible(1);
    setWindowState(windowStateNormal);
    removeTrayIcon();
}

// Kinds 1 and 3 open the menu, 2 shows the window, any other does nothing.
void onTrayNotification(int kind) {
    if (kind == 3) {
        popupMenu();
    } else if (kind == 2) {
        showFromTray();
    } else if (kind == 1) {
        popupMenu();
    }
}

void exitApplication() {
    destroyMainWindow();
}
