#pragma once
// The tray icon and the window's visibility: minimising hides to the tray.
#include "platform/toolkit.h"

struct EventQueue;

void putTrayIcon();
void onMainWindowPlacementChanged();
void hideToTray();
void showFromTray();
void onTrayNotification(EventQueue& events, TrayGesture gesture);
void exitApplication();
