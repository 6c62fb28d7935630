#include "integration/hotkeys.h"

#include "platform/system.h"

namespace {

constexpr int functionKeys[3] = {0x78, 0x79, 0x7A};  // F9, F10, F11
// Page Up is up, so brighter, as global brightness keys go; on a focused
// slider it moves the other way, toward the dark end.
constexpr int pageUpKey = 0x21;                       // VK_PRIOR
constexpr int pageDownKey = 0x22;                     // VK_NEXT

}  // namespace

HotkeyIds registerModeHotkeys() {
    // Every registration is made and its result kept, whatever the others gave.
    HotkeyIds ids{};
    for (int slot = 0; slot < 3; ++slot) ids[slot] = registerHotkey(nativeHandle(), modifierAlt, functionKeys[slot]);
    return ids;
}

std::optional<HotkeyPreset> presetOfHotkey(const HotkeyIds& ids, std::int32_t id) {
    // A failed registration keeps 0, which no press ever delivers.
    if (id == 0) return std::nullopt;
    for (int slot = 0; slot < 3; ++slot) {
        if (ids[slot] == id) return static_cast<HotkeyPreset>(slot);
    }
    return std::nullopt;
}

void registerBrightnessStepHotkeys(BrightnessStepHotkeys& hotkeys) {
    if (hotkeys.on) return;
    hotkeys.on = true;
    hotkeys.brighter = registerHotkey(nativeHandle(), modifierAlt, pageUpKey);
    hotkeys.darker = registerHotkey(nativeHandle(), modifierAlt, pageDownKey);
}

void unregisterBrightnessStepHotkeys(BrightnessStepHotkeys& hotkeys) {
    for (std::int32_t id : {hotkeys.brighter, hotkeys.darker}) {
        if (id != 0) unregisterHotkey(nativeHandle(), id);
    }
    hotkeys = {};
}

std::optional<BrightnessStep> brightnessStepOfHotkey(const BrightnessStepHotkeys& hotkeys, std::int32_t id) {
    if (id == 0) return std::nullopt;
    if (id == hotkeys.brighter) return BrightnessStep::brighter;
    if (id == hotkeys.darker) return BrightnessStep::darker;
    return std::nullopt;
}
