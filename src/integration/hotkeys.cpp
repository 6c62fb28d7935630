#include "integration/hotkeys.h"

#include "controller/brightness.h"
#include "platform/system.h"

std::array<std::int32_t, 3> hotkeyIds{};

namespace {

constexpr int functionKeys[3] = {0x78, 0x79, 0x7A};  // F9, F10, F11

}  // namespace

void registerModeHotkeys() {
    // Every registration is made and its result kept, whatever the others gave.
    for (int slot = 0; slot < 3; ++slot) {
        NativeHandle owner = nativeHandle();
        NativeHandle receiver = nativeHandle(Control::标签6);
        hotkeyIds[slot] = registerHotkey(owner, receiver, modifierAlt, functionKeys[slot]);
    }
}

void onHotkey(std::int32_t id) {
    if (id == hotkeyIds[0]) setNormalMode();
    if (id == hotkeyIds[1]) setNightMode();
    if (id == hotkeyIds[2]) setGameMode();
}
