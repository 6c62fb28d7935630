#pragma once
// The main window as data: its settings, its controls and which handler each
// event runs. Positions and sizes are pixels at 96 DPI.

struct MainWindowSettings {
    const char* title;
    int left, top;
    int outerWidth, outerHeight;
};

inline constexpr MainWindowSettings mainWindowSettings{"澄晖屏幕亮度调节器v1.0", 50, 50, 402, 326};
