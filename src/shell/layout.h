#pragma once
// The main window as data: its settings, its controls, its menu. Positions and
// sizes are pixels at 96 DPI; a control's place is given in its parent, as drawn.
#include <array>
#include <cstdint>
#include <optional>

struct MainWindowSettings {
    const char* title;
    int left, top;
    int outerWidth, outerHeight;
};

inline constexpr MainWindowSettings mainWindowSettings{"澄晖屏幕亮度调节器v1.0", 50, 50, 402, 326};

// Every control, by its layout name, in the window's order from top to bottom.
enum class Control : std::uint8_t {
    分组框1, 标签1, 滑块条1, 标签2,
    分组框2, 标签3, 滑块条2, 标签5, 滑块条3, 标签7, 滑块条4,
    分组框3, 按钮1, 按钮2, 按钮3, 按钮4, 标签4, 编辑框1, 按钮5, 按钮6,
    选择框1, 选择框2, 按钮7, 标签6,
};
inline constexpr int controlCount = 24;

enum class ControlKind : std::uint8_t { groupBox, label, slider, button, checkbox, editBox };

struct SliderSettings {
    int minimum, maximum, position, pageStep, lineStep;
};

using Colorref = std::uint32_t;  // 0x00BBGGRR
inline constexpr Colorref black = 0;
inline constexpr Colorref red = 255;

struct ControlLayout {
    Control control;
    const char* name;
    ControlKind kind;
    std::optional<Control> parent;  // none: the window itself
    int x, y, width, height;        // in the parent
    const char* text;
    Colorref textColor;
    SliderSettings slider;  // sliders only
};

extern const std::array<ControlLayout, controlCount> controlLayout;

const ControlLayout& layoutOf(Control control);

struct ClientPlace {
    int x, y;
};
// Where a control sits in the window's client area: its place plus its parent's.
ClientPlace clientPlace(Control control);

// The one menu: a hidden top-level entry whose items serve as the tray's popup.
enum class MenuItem : std::uint8_t { 显示, 退出 };

struct MenuItemLayout {
    MenuItem item;
    const char* text;
};

inline constexpr const char* menuTitle = "启动";
inline constexpr std::array<MenuItemLayout, 2> menuLayout{{
    {MenuItem::显示, "显示"},
    {MenuItem::退出, "退出"},
}};
