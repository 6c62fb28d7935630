#pragma once
// The tray icon and the window's visibility: minimising hides to the tray.

void putTrayIcon();
void onMainWindowPlacementChanged();
void hideToTray();
void showFromTray();
void onTrayNotification(int kind);
void exitApplication();
