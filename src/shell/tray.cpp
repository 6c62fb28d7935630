#include "shell/tray.h"

#include "shell/event_queue.h"

void putTrayIcon() {
    const std::vector<std::uint8_t> icon = getIcon();
    const std::string title = getTitle();
    setTrayIcon(icon, title);
}

void onMainWindowPlacementChanged() {
    if (getWindowState() == WindowState::minimised) hideToTray();
}

void hideToTray() {
    setVisible(false);
    putTrayIcon();
}

void showFromTray() {
    if (getVisible()) return;
    setVisible(true);
    setWindowState(WindowState::normal);
    removeTrayIcon();
}

// A click or the context menu opens the menu, a double click shows the window;
// anything else does nothing.
void onTrayNotification(EventQueue& events, TrayGesture gesture) {
    switch (gesture) {
    case TrayGesture::contextMenu:
    case TrayGesture::click: popupMenuBetweenEvents(events); break;
    case TrayGesture::doubleClick: showFromTray(); break;
    }
}

void exitApplication() {
    destroyMainWindow();
}
