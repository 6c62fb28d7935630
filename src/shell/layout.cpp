#include "shell/layout.h"

namespace {

using enum Control;
using enum ControlKind;

constexpr SliderSettings none{};
constexpr SliderSettings colourSlider{0, 100, 50, 1, 1};

}  // namespace

// Labels draw black; the two option checkboxes draw their captions red.
const std::array<ControlLayout, controlCount> controlLayout{{
    {分组框1, "分组框1", groupBox, {}, 6, 8, 384, 56, "亮度整体调节 [亮度:100]", black, none},
    {标签1, "标签1", label, 分组框1, 8, 16, 16, 24, "暗", black, none},
    {滑块条1, "滑块条1", slider, {}, 30, 24, 338, 25, "", black, {0, 200, 100, 5, 1}},
    {标签2, "标签2", label, {}, 368, 24, 16, 24, "亮", black, none},
    {分组框2, "分组框2", groupBox, {}, 6, 72, 384, 100, "颜色调节[R:0,G:0,B:0]", black, none},
    {标签3, "标签3", label, 分组框2, 8, 17, 16, 24, "R", black, none},
    {滑块条2, "滑块条2", slider, {}, 24, 91, 352, 25, "", black, colourSlider},
    {标签5, "标签5", label, {}, 14, 114, 16, 24, "G", black, none},
    {滑块条3, "滑块条3", slider, {}, 24, 115, 352, 25, "", black, colourSlider},
    {标签7, "标签7", label, 分组框2, 8, 67, 16, 24, "B", black, none},
    {滑块条4, "滑块条4", slider, {}, 24, 139, 352, 25, "", black, colourSlider},
    {分组框3, "分组框3", groupBox, {}, 6, 176, 384, 88,
     "模式选择 Alt+F9正常模式 Alt+F10夜间模式 Alt+F11游戏模式", black, none},
    {按钮1, "按钮1", button, 分组框3, 8, 18, 80, 24, "正常模式", black, none},
    {按钮2, "按钮2", button, 分组框3, 104, 18, 80, 24, "夜间模式", black, none},
    {按钮3, "按钮3", button, 分组框3, 200, 18, 80, 24, "游戏模式", black, none},
    {按钮4, "按钮4", button, 分组框3, 296, 18, 80, 24, "载入色彩", black, none},
    {标签4, "标签4", label, 分组框3, 10, 52, 80, 22, "已保存的色彩：", black, none},
    {编辑框1, "编辑框1", editBox, 分组框3, 98, 50, 88, 24, "0,0,0", black, none},
    {按钮5, "按钮5", button, 分组框3, 200, 50, 80, 24, "保存当前色彩", black, none},
    {按钮6, "按钮6", button, 分组框3, 296, 50, 80, 24, "清除", black, none},
    {选择框1, "选择框1", checkbox, {}, 8, 272, 120, 16, "开机自动运行软件", red, none},
    {选择框2, "选择框2", checkbox, {}, 136, 272, 136, 16, "运行后载入保存色彩", red, none},
    {按钮7, "按钮7", button, {}, 302, 267, 80, 23, "使用帮助", black, none},
    {标签6, "标签6", label, {}, 304, 296, 80, 24, "", black, none},
}};

const ControlLayout& layoutOf(Control control) {
    return controlLayout[static_cast<int>(control)];
}

ClientPlace clientPlace(Control control) {
    const ControlLayout& layout = layoutOf(control);
    ClientPlace place{layout.x, layout.y};
    for (std::optional<Control> parent = layout.parent; parent; parent = layoutOf(*parent).parent) {
        place.x += layoutOf(*parent).x;
        place.y += layoutOf(*parent).y;
    }
    return place;
}
