#pragma once
// Alt+F9, Alt+F10 and Alt+F11, registered system-wide for the three presets.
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
