#include "shell/options.h"

#include <algorithm>

#include "controller/brightness.h"
#include "controller/settings_notice.h"
#include "integration/autostart.h"
#include "integration/hotkeys.h"
#include "integration/settings.h"
#include "platform/toolkit.h"
#include "shell/extra_dimming_level.h"
#include "shell/layout.h"
#include "shell/program_state.h"

namespace {

const std::string messageTitle = "开机自动运行";
const std::string succeeded = "设置成功，下次开机自动运行本软件";
const std::string failed =
    "设置失败，设置开机自动运行过程中杀毒软件会阻止，请点击允许即可。\r\n"
    "如果还是设置失败，请关闭软件重新运行再尝试设置自动运行！";

}  // namespace

// The box has already changed its tick when this runs.
void onAutoStartToggled(SettingsNotice& notice) {
    const std::string name = getTitle();
    if (!getChecked(Control::autoStartBox)) {
        removeStartWithSystem(name);
        return;
    }
    if (registerStartWithSystem(name)) {
        messageBox(succeeded, MessageBoxKind::information, messageTitle);
        reportUnsavedSettings(notice, writeStartsWithSystem(true));
    } else {
        messageBox(failed, MessageBoxKind::error, messageTitle);
        const bool saved = writeStartsWithSystem(false);
        setChecked(Control::autoStartBox, false);
        reportUnsavedSettings(notice, saved);
    }
}

namespace {

// One page step of the slider itself, toward its bright (right) or dark end,
// and the slider's own handler from there. At the end, nothing.
void stepBrightnessSlider(ProgramState& state, BrightnessStep step) {
    const SliderSettings& slider = layoutOf(Control::brightnessSlider).slider;
    const int from = getSliderPosition(Control::brightnessSlider);
    const int to = std::clamp(from + (step == BrightnessStep::brighter ? slider.pageStep : -slider.pageStep),
                              slider.minimum, slider.maximum);
    if (to == from) return;
    setSliderPosition(Control::brightnessSlider, to);
    onBrightnessChanged(state.adjustment, state.displays);
}

}  // namespace

void onHotkey(ProgramState& state, int id) {
    if (std::optional<BrightnessStep> step = brightnessStepOfHotkey(state.brightnessStepHotkeys, id)) {
        stepBrightnessSlider(state, *step);
        return;
    }
    std::optional<HotkeyPreset> preset = presetOfHotkey(state.hotkeyIds, id);
    if (!preset) return;
    switch (*preset) {
    case HotkeyPreset::normal: setNormalScreen(state); break;
    case HotkeyPreset::night: setNightMode(state.adjustment, state.displays); break;
    case HotkeyPreset::game: setGameMode(state.adjustment, state.displays); break;
    }
}
