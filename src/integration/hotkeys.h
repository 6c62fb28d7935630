#pragma once
// Alt+F9, Alt+F10 and Alt+F11 select the Normal, Night and Game presets from anywhere.
#include <array>
#include <cstdint>

extern std::array<std::int32_t, 3> hotkeyIds;  // Normal, Night, Game, as registered

void registerModeHotkeys();
void onHotkey(std::int32_t id);
