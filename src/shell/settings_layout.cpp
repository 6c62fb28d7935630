#include "shell/settings_layout.h"

#include <array>

#include "engine/colour_temperature.h"
#include "engine/per_display.h"
#include "keys/key_table.h"
#include "overlay/extra_dimming.h"
#include "pause/pause.h"

namespace {

using enum DialogControl;
using enum DialogControlKind;

constexpr SliderSettings none{};
constexpr std::array<const char*, 1> sunsetChoices{"日落"};
constexpr std::array<const char*, 1> sunriseChoices{"日出"};

// The note says where an identity ramp leaves the band Windows accepts, to the
// nearest 100 K: it must follow the constant.
static_assert((warmestColourTemperatureWithinBand + 50) / 100 * 100 == 3300, "the warming note's figure");

// A row of the 按键 group: the action's name, its key box and the note beside it.
constexpr int keyRowsTop = 30, keyRowHeight = 26;
constexpr DialogControlLayout keyRow(KeyAction action, int part) {
    const int first = indexOf(DialogControl::normalKeyLabel) + 3 * static_cast<int>(indexOf(action));
    const auto y = static_cast<std::int16_t>(keyRowsTop + keyRowHeight * static_cast<int>(indexOf(action)));
    const auto textY = static_cast<std::int16_t>(y + 3);
    const auto control = static_cast<DialogControl>(first + part);
    if (part == 0) return {control, label, 762, textY, 104, 20, rowOf(action).title, black, {}, none};
    if (part == 1) return {control, keyBox, 870, y, 130, 22, "", black, {}, none};
    return {control, label, 1006, textY, 98, 20, "", red, {}, none};
}

// One row per control, in the order of DialogControl, which is also the Tab
// order: the left column (x 10..370) top to bottom, then the middle one (x
// 380..740), then the keys' (x 750..1110), then the fault text and the buttons
// along the bottom. The columns end about level, so no part of the dialog
// stands empty. A group of
// settings is a group box and the rows inside it. Each label comes right
// before its box, so its mnemonic reaches the box; no letter is used twice.
constexpr std::array<DialogControlLayout, dialogControlCount> dialogRows{{
    {scheduleGroup, groupBox, 10, 8, 360, 318, "定时", black, {}, none},
    {scheduleEnabledBox, checkbox, 22, 30, 320, 20, "按时切换夜间模式(&E)", black, {}, none},
    {nightStartsLabel, label, 22, 62, 120, 20, "夜间模式开始(&N)：", black, {}, none},
    {nightStartsBox, choiceBox, 146, 59, 100, 160, "", black, sunsetChoices, none},
    {normalReturnsLabel, label, 22, 92, 120, 20, "恢复正常(&R)：", black, {}, none},
    {normalReturnsBox, choiceBox, 146, 89, 100, 160, "", black, sunriseChoices, none},
    {latitudeLabel, label, 22, 122, 120, 20, "纬度(&L)：", black, {}, none},
    {latitudeBox, editBox, 146, 119, 100, 24, "", black, {}, none},
    {longitudeLabel, label, 22, 152, 120, 20, "经度(&G)：", black, {}, none},
    {longitudeBox, editBox, 146, 149, 100, 24, "", black, {}, none},
    {positionNote, label, 256, 120, 104, 52, "十进制度数，北纬、东经为正；仅日落、日出需要", black, {}, none},
    {fadeMinutesLabel, label, 22, 182, 120, 20, "渐变时长(&F)：", black, {}, none},
    {fadeMinutesBox, editBox, 146, 179, 60, 24, "", black, {}, none},
    {fadeMinutesNote, label, 214, 182, 140, 20, "分钟（0–120）", black, {}, none},
    {nightDimmingLabel, label, 22, 212, 120, 20, "夜间额外调暗(&D)：", black, {}, none},
    {nightDimmingBox, editBox, 146, 209, 60, 24, "", black, {}, none},
    {nightDimmingNote, label, 214, 212, 140, 20, "%（0–90）", black, {}, none},
    {nightTemperatureLabel, label, 22, 242, 120, 20, "夜间色温(&K)：", black, {}, none},
    {nightTemperatureBox, editBox, 146, 239, 60, 24, "", black, {}, none},
    {nightTemperatureNote, label, 214, 242, 140, 20, "K（1900–6500）", black, {}, none},
    {warmingLimitNote, label, 146, 268, 214, 20, "低于约 3300 K 时可能不再更暖", black, {}, none},
    {nightBacklightLabel, label, 22, 298, 120, 20, "夜间背光(&V)：", black, {}, none},
    {nightBacklightBox, editBox, 146, 295, 60, 24, "", black, {}, none},
    {nightBacklightNote, label, 214, 298, 150, 20, "%（0–100，空则不调节）", black, {}, none},
    {dimmingGroup, groupBox, 10, 334, 360, 62, "额外调暗", black, {}, none},
    {dimmingLabel, label, 22, 362, 60, 20, "调暗(&M)：", black, {}, none},
    {dimmingSlider, slider, 86, 356, 220, 30, "", black, {}, {0, extraDimmingMaximum, 0, 10, 1}},
    {dimmingValue, label, 312, 362, 50, 20, "0%", black, {}, none},
    {displayGroup, groupBox, 380, 8, 360, 208, "显示器", black, {}, none},
    // The list is wider than the slider below it: a monitor's own name and its resolution must fit.
    {displayLabel, label, 392, 32, 72, 20, "显示器(&S)：", black, {}, none},
    {displayChoice, listChoice, 466, 29, 264, 160, "", black, {}, none},
    {correctionLabel, label, 392, 68, 84, 20, "亮度修正(&C)：", black, {}, none},
    {correctionSlider, slider, 480, 62, 196, 30, "", black, {},
     {-strongestCorrection, strongestCorrection, 0, 10, 1}},
    {correctionValue, label, 682, 68, 50, 20, "0", black, {}, none},
    {leftAloneBox, checkbox, 392, 100, 250, 20, "不调节此显示器(&A)", black, {}, none},
    // Which display is which: each monitor shows its number for a few seconds.
    {identifyButton, button, 650, 97, 80, 26, "识别(&I)", black, {}, none},
    // The monitor's own backlight, beside the ramp; greyed with the reason below it where there is none
    // (two lines: a reason says where to look).
    {backlightLabel, label, 392, 138, 84, 20, "背光(&B)：", black, {}, none},
    {backlightSlider, slider, 480, 132, 196, 30, "", black, {}, {0, 100, 0, 10, 1}},
    {backlightValue, label, 682, 138, 50, 20, "", black, {}, none},
    {backlightReason, label, 392, 166, 336, 40, "", black, {}, none},
    {brightnessStepsBox, checkbox, 382, 226, 356, 20, "开启调亮、调暗的按键（见“按键”）(&H)", black, {}, none},
    // Pauses for full-screen programs and for programs by name, below the displays they pause.
    {pauseGroup, groupBox, 380, 256, 360, 126, "暂停", black, {}, none},
    {pauseFullScreenBox, checkbox, 392, 278, 336, 20, "全屏程序运行时暂停(&P)", black, {}, none},
    {pauseProgramsLabel, label, 392, 306, 336, 20, "这些程序在前台时暂停(&W)：", black, {}, none},
    {pauseProgramsBox, editBox, 392, 328, 336, 24, "", black, {}, none},
    {pauseProgramsNote, label, 392, 356, 336, 20, "只写文件名，如 vlc.exe；用“;”分隔，最多 32 个", black, {}, none},
    // The program's global keys, each with a note: held by another program, or not readable in Save.ini.
    {keysGroup, groupBox, 750, 8, 360, 316, "按键", black, {}, none},
    keyRow(KeyAction::normal, 0), keyRow(KeyAction::normal, 1), keyRow(KeyAction::normal, 2),
    keyRow(KeyAction::night, 0), keyRow(KeyAction::night, 1), keyRow(KeyAction::night, 2),
    keyRow(KeyAction::game, 0), keyRow(KeyAction::game, 1), keyRow(KeyAction::game, 2),
    keyRow(KeyAction::brighter, 0), keyRow(KeyAction::brighter, 1), keyRow(KeyAction::brighter, 2),
    keyRow(KeyAction::darker, 0), keyRow(KeyAction::darker, 1), keyRow(KeyAction::darker, 2),
    keyRow(KeyAction::warmer, 0), keyRow(KeyAction::warmer, 1), keyRow(KeyAction::warmer, 2),
    keyRow(KeyAction::cooler, 0), keyRow(KeyAction::cooler, 1), keyRow(KeyAction::cooler, 2),
    keyRow(KeyAction::backlightUp, 0), keyRow(KeyAction::backlightUp, 1), keyRow(KeyAction::backlightUp, 2),
    keyRow(KeyAction::backlightDown, 0), keyRow(KeyAction::backlightDown, 1), keyRow(KeyAction::backlightDown, 2),
    keyRow(KeyAction::pause, 0), keyRow(KeyAction::pause, 1), keyRow(KeyAction::pause, 2),
    keyRow(KeyAction::showWindow, 0), keyRow(KeyAction::showWindow, 1), keyRow(KeyAction::showWindow, 2),
    {stepsUnderPointerBox, checkbox, 752, 334, 356, 20, "调亮、调暗只作用于指针所在的显示器(&U)", black, {}, none},
    {onScreenLevelBox, checkbox, 752, 360, 356, 20, "按键、命令或定时改变屏幕时显示提示(&O)", black, {}, none},
    {faultText, label, 10, 402, 1100, 36, "", red, {}, none},
    {okButton, button, 944, 444, 80, 26, "确定", black, {}, none},
    {cancelButton, button, 1030, 444, 80, 26, "取消", black, {}, none},
}};

constexpr bool rowsInControlOrder() {
    for (int i = 0; i < dialogControlCount; ++i) {
        if (indexOf(dialogRows[static_cast<std::size_t>(i)].control) != i) return false;
    }
    return true;
}
static_assert(rowsInControlOrder(), "the dialog's table is indexed by DialogControl");

// Their letters are none of the system menu's own (Restore, Move, Size,
// Minimise, Maximise, Close: R M S N X C, the same letters in Chinese Windows).
// The pause's item says 继续 while a pause for a while runs (pause/pause.h).
constexpr std::array<SystemMenuItemLayout, 2> systemMenuRows{{
    {SystemMenuItem::settings, "设置(&T)…"},
    {SystemMenuItem::pause, pauseMenuText},
}};

}  // namespace

const DialogLayout settingsDialogLayout{"设置", 1120, 480, dialogRows, okButton, cancelButton};
const std::span<const SystemMenuItemLayout> systemMenuLayout{systemMenuRows};
