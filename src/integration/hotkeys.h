#pragma once
// Alt+F9, Alt+F10 and Alt+F11, registered system-wide for the three presets;
// Alt+Page Up (brighter) and Alt+Page Down (darker) for the brightness steps,
// while they are on.
#include <array>
#include <cstdint>
#include <optional>

enum class HotkeyPreset : std::uint8_t { normal, night, game };

// The ids the registrations returned, in the order Normal, Night, Game; 0 for
// one that failed.
using HotkeyIds = std::array<std::int32_t, 3>;

HotkeyIds registerModeHotkeys();
// The preset whose hotkey has this id, if any.
std::optional<HotkeyPreset> presetOfHotkey(const HotkeyIds& ids, std::int32_t id);

// The brightness steps' hotkeys: registered only while the user has them on.
struct BrightnessStepHotkeys {
    bool on = false;
    std::int32_t brighter = 0;  // Alt+Page Up; 0: not registered (off, or held by another program)
    std::int32_t darker = 0;    // Alt+Page Down
};
enum class BrightnessStep : std::uint8_t { brighter, darker };

// Each registration is made whatever the other gave; a combination another
// program holds is skipped, as the presets' are.
void registerBrightnessStepHotkeys(BrightnessStepHotkeys& hotkeys);
void unregisterBrightnessStepHotkeys(BrightnessStepHotkeys& hotkeys);
std::optional<BrightnessStep> brightnessStepOfHotkey(const BrightnessStepHotkeys& hotkeys, std::int32_t id);
