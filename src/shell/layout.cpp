#include "shell/layout.h"

namespace {

using enum Control;
using enum ControlKind;

constexpr SliderSettings none{};
constexpr SliderSettings colourSlider{0, 100, 50, 1, 1};

// One row per control, in the order of Control. The second column is the
// control's name in the window's drawing, kept for cross-reference only.
// Labels draw black; the two option checkboxes draw their captions red.
constexpr std::array<ControlLayout, controlCount> controlRows{{
    {brightnessGroup, "分组框1", groupBox, {}, 6, 8, 384, 56, "亮度整体调节 [亮度:100]", black, none},
    {darkMarker, "标签1", label, brightnessGroup, 8, 16, 16, 24, "暗", black, none},
    {brightnessSlider, "滑块条1", slider, {}, 30, 24, 338, 25, "", black, {0, 200, 100, 5, 1}},
    {brightMarker, "标签2", label, {}, 368, 24, 16, 24, "亮", black, none},
    {colourGroup, "分组框2", groupBox, {}, 6, 72, 384, 100, "颜色调节[R:0,G:0,B:0]", black, none},
    {redLabel, "标签3", label, colourGroup, 8, 17, 16, 24, "R", black, none},
    {redSlider, "滑块条2", slider, {}, 24, 91, 352, 25, "", black, colourSlider},
    {greenLabel, "标签5", label, {}, 14, 114, 16, 24, "G", black, none},
    {greenSlider, "滑块条3", slider, {}, 24, 115, 352, 25, "", black, colourSlider},
    {blueLabel, "标签7", label, colourGroup, 8, 67, 16, 24, "B", black, none},
    {blueSlider, "滑块条4", slider, {}, 24, 139, 352, 25, "", black, colourSlider},
    {modeGroup, "分组框3", groupBox, {}, 6, 176, 384, 88,
     "模式选择 Alt+F9正常模式 Alt+F10夜间模式 Alt+F11游戏模式", black, none},
    {normalButton, "按钮1", button, modeGroup, 8, 18, 80, 24, "正常模式", black, none},
    {nightButton, "按钮2", button, modeGroup, 104, 18, 80, 24, "夜间模式", black, none},
    {gameButton, "按钮3", button, modeGroup, 200, 18, 80, 24, "游戏模式", black, none},
    {loadColourButton, "按钮4", button, modeGroup, 296, 18, 80, 24, "载入色彩", black, none},
    {savedColourLabel, "标签4", label, modeGroup, 10, 52, 80, 22, "已保存的色彩：", black, none},
    {savedColourBox, "编辑框1", editBox, modeGroup, 98, 50, 88, 24, "0,0,0", black, none},
    {saveColourButton, "按钮5", button, modeGroup, 200, 50, 80, 24, "保存当前色彩", black, none},
    {clearColourButton, "按钮6", button, modeGroup, 296, 50, 80, 24, "清除", black, none},
    {autoStartBox, "选择框1", checkbox, {}, 8, 272, 120, 16, "开机自动运行软件", red, none},
    {autoLoadBox, "选择框2", checkbox, {}, 136, 272, 136, 16, "运行后载入保存色彩", red, none},
    {helpButton, "按钮7", button, {}, 302, 267, 80, 23, "使用帮助", black, none},
    {hotkeyReceiver, "标签6", label, {}, 304, 296, 80, 24, "", black, none},
}};

// A hidden top-level entry "启动" whose items serve as the tray's popup.
constexpr std::array<MenuItemLayout, 2> menuRows{{
    {MenuItem::show, "显示"},
    {MenuItem::exit, "退出"},
}};

constexpr bool rowsInControlOrder() {
    for (int i = 0; i < controlCount; ++i) {
        if (indexOf(controlRows[static_cast<std::size_t>(i)].control) != i) return false;
    }
    return true;
}
static_assert(rowsInControlOrder(), "the layout table is indexed by Control");

}  // namespace

const WindowLayout mainWindowLayout{
    {"澄晖屏幕亮度调节器v1.0", 50, 50, 402, 326},
    controlRows,
    "启动",
    menuRows,
};

const ControlLayout& layoutOf(Control control) {
    return mainWindowLayout.of(control);
}
