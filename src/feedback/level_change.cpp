#include "feedback/level_change.h"

#include <algorithm>

#include "engine/colour_temperature.h"
#include "engine/per_display.h"

namespace {

using enum LevelKind;

constexpr int minutesInAnHour = 60;

std::string signedText(int value) {
    return (value > 0 ? "+" : "") + std::to_string(value);
}

// The value's place between the ends of its range.
int barOf(int value, int lowest, int highest) {
    return std::clamp((value - lowest) * fullBar / (highest - lowest), 0, fullBar);
}

std::string displayPrefix(const LevelChange& change) {
    return change.display > 0 ? "显示器 " + std::to_string(change.display) + " " : "";
}

}  // namespace

LevelPanelText levelPanelText(const LevelChange& change) {
    const int value = change.value;
    switch (change.kind) {
    case normal: return {"正常模式"};
    case night: return {"夜间模式"};
    case game: return {"游戏模式"};
    case nightBegins: return {"定时：夜间模式"};
    case dayBegins: return {"定时：正常模式"};
    case brightness: return {"亮度 " + signedText(value), barOf(value, -100, 100)};
    case colour:
        return {"红 " + signedText(change.channels[0]) + "  绿 " + signedText(change.channels[1]) + "  蓝 " +
                signedText(change.channels[2])};
    case savedColour: return {"已载入保存的色彩"};
    case temperature:
        return {"色温 " + std::to_string(value) + " K", barOf(value, warmestColourTemperature, neutralColourTemperature)};
    case dimming: return {"额外调暗 " + std::to_string(value) + "%", barOf(value, 0, 100)};
    case correction:
        return {displayPrefix(change) + "亮度修正 " + signedText(value),
                barOf(value, -strongestCorrection, strongestCorrection)};
    case leftAlone: return {displayPrefix(change) + (value ? "不调节" : "恢复调节")};
    case backlight: return {displayPrefix(change) + "背光 " + std::to_string(value) + "%", barOf(value, 0, 100)};
    case noBacklight: return {displayPrefix(change) + (value ? "正在查找背光…" : "没有可调的背光")};
    case pause:
        if (value == 0) return {"暂停已结束"};
        return {value == minutesInAnHour ? std::string("暂停一小时") : "暂停 " + std::to_string(value) + " 分钟"};
    case schedule: return {value ? "定时已开启" : "定时已关闭"};
    }
    return {};
}

LevelChange concerning(const DisplaySet& displays, const Display& display, LevelChange change) {
    const std::vector<const Display*> numbered = numberedDisplays(displays);
    change.display = static_cast<int>(std::find(numbered.begin(), numbered.end(), &display) - numbered.begin()) + 1;
    if (display.area.right > display.area.left && display.area.bottom > display.area.top) change.monitor = display.area;
    return change;
}
