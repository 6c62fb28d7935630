/*
 * Builds the panel's line for a change. A kind that sets no level gets fixed words. Any other kind
 * gets its label, value and unit, with a bar in thousandths across its range. A display number
 * goes in front when one is set; concerning fills that number and the monitor from the display
 * set.
 */
#include "feedback/level_change.h"

#include <algorithm>

#include "engine/colour_temperature.h"
#include "engine/per_display.h"

namespace {

using enum LevelKind;

constexpr int minutesInAnHour = 60;

// How a kind with a value says it: words, the value (signed or plain), a
// unit, and the range its bar spans (none when lowest == highest).
struct ValueForm {
    const char* words;
    bool signedValue;
    const char* unit;
    int lowest, highest;
};

constexpr ValueForm brightnessForm{"亮度 ", true, "", -100, 100};
constexpr ValueForm temperatureForm{"色温 ", false, " K", warmestColourTemperature, neutralColourTemperature};
constexpr ValueForm dimmingForm{"额外调暗 ", false, "%", 0, 100};
constexpr ValueForm correctionForm{"亮度修正 ", true, "", -strongestCorrection, strongestCorrection};
constexpr ValueForm backlightForm{"背光 ", false, "%", 0, 100};
// Equal ends mean a pause says its minutes with no bar.
constexpr ValueForm minutesForm{"暂停 ", false, " 分钟", 0, 0};

std::string signedText(int value) {
    return (value > 0 ? "+" : "") + std::to_string(value);
}

LevelPanelText withValue(const ValueForm& form, int value) {
    LevelPanelText said{form.words + (form.signedValue ? signedText(value) : std::to_string(value)) + form.unit};
    if (form.lowest != form.highest)
        said.bar = std::clamp((value - form.lowest) * fullBar / (form.highest - form.lowest), 0, fullBar);
    return said;
}

// The words of a change that sets no level; nothing for one that does.
const char* wordsOf(const LevelChange& change) {
    const int value = change.value;
    switch (change.kind) {
    case normal: return "正常模式";
    case night: return "夜间模式";
    case game: return "游戏模式";
    case nightBegins: return "定时：夜间模式";
    case dayBegins: return "定时：正常模式";
    case savedColour: return "已载入保存的色彩";
    case leftAlone: return value ? "不调节" : "恢复调节";
    case noBacklight: return value ? "正在查找背光…" : "没有可调的背光";
    case pause:
        if (value == 0) return "暂停已结束";
        // Exactly an hour has its own words. Any other count returns nothing, so said formats it
        // with minutesForm.
        return value == minutesInAnHour ? "暂停一小时" : nullptr;
    case schedule: return value ? "定时已开启" : "定时已关闭";
    default: return nullptr;
    }
}

LevelPanelText said(const LevelChange& change) {
    // Kinds with words are settled first, so pause reaches the switch below only for values other
    // than 0 and 60.
    if (const char* words = wordsOf(change)) return {words};
    const int value = change.value;
    switch (change.kind) {
    case brightness: return withValue(brightnessForm, value);
    case temperature: return withValue(temperatureForm, value);
    case dimming: return withValue(dimmingForm, value);
    case correction: return withValue(correctionForm, value);
    case backlight: return withValue(backlightForm, value);
    case pause: return withValue(minutesForm, value);
    case colour:
        return {"红 " + signedText(change.channels[0]) + "  绿 " + signedText(change.channels[1]) + "  蓝 " +
                signedText(change.channels[2])};
    default: return {};
    }
}

}  // namespace

LevelPanelText levelPanelText(const LevelChange& change) {
    LevelPanelText text = said(change);
    // A change that concerns one display names it.
    if (change.display > 0) text.text = "显示器 " + std::to_string(change.display) + " " + text.text;
    return text;
}

LevelChange concerning(const DisplaySet& displays, const Display& display, LevelChange change) {
    const std::vector<const Display*> numbered = numberedDisplays(displays);
    // The number is the display's place in numberedDisplays counted from 1, as identify numbers
    // them.
    change.display = static_cast<int>(std::find(numbered.begin(), numbered.end(), &display) - numbered.begin()) + 1;
    // An empty area leaves monitor unset, and the panel then goes to the monitor under the
    // pointer.
    if (display.area.right > display.area.left && display.area.bottom > display.area.top) change.monitor = display.area;
    return change;
}
