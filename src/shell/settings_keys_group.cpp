/*
 * Shows, reads and puts in force the key rows of the settings dialog, one row for each KeyAction.
 * fillKeysGroup shows the registered keys and each row's note. readKeysGroup turns the boxes into
 * a KeyTable. putKeysInForce registers that table and marks the keys other programs hold. A read
 * that fails, or keys that could not all be registered, puts a message in faultText and the focus
 * on the row's box, so the caller keeps the dialog open.
 */
#include "shell/settings_keys_group.h"

#include <algorithm>
#include <string>

#include "keys/key_text.h"
#include "platform/dialog.h"
#include "shell/key_actions.h"
#include "shell/program_state.h"

namespace {

using enum DialogControl;

constexpr const char* heldNote = "已被其他程序占用";
constexpr const char* unreadableNote = "无法读取，用默认";

// Each row's name, box and note are consecutive controls, so part 1 is the box and part 2 the
// note; for example, the action at index 2 has its box at normalKeyLabel + 7.
DialogControl partOf(KeyAction action, int part) {
    return static_cast<DialogControl>(indexOf(normalKeyLabel) + 3 * static_cast<int>(indexOf(action)) + part);
}
static_assert(indexOf(showWindowKeyNote) == indexOf(normalKeyLabel) + 3 * keyActionCount - 1,
              "each action has its name, box and note, in the order of KeyAction");

DialogControl boxOf(KeyAction action) {
    return partOf(action, 1);
}

DialogControl noteOf(KeyAction action) {
    return partOf(action, 2);
}

std::string quoted(KeyAction action) {
    return std::string("“") + rowOf(action).title + "”";
}

void refuse(KeyAction action, const std::string& why) {
    setDialogText(faultText, why);
    focusDialogControl(boxOf(action));
}

}  // namespace

void fillKeysGroup(const ProgramState& state) {
    const KeysInForce& keys = state.keys;
    for (const KeyActionRow& row : keyActions) {
        setDialogKey(boxOf(row.action), keys.registered.keys[indexOf(row.action)]);
        const bool unreadable = std::find(keys.unreadable.begin(), keys.unreadable.end(), row.action) != keys.unreadable.end();
        // A key held by another program is noted ahead of an unreadable one.
        setDialogText(noteOf(row.action), heldElsewhere(keys.registered, row.action) ? heldNote
                                          : unreadable                               ? unreadableNote
                                                                                     : "");
    }
    setDialogChecked(stepsUnderPointerBox, keys.stepsUnderPointer);
    setDialogChecked(onScreenLevelBox, state.onScreenLevel.enabled);
}

std::optional<KeyTable> readKeysGroup() {
    KeyTable table{};
    for (const KeyActionRow& row : keyActions) {
        KeyCombination combination = getDialogKey(boxOf(row.action));
        // A key without modifiers counts as no key, so it is cleared and never refused.
        if (combination.modifiers == 0) combination = {};
        if (combination.key != 0 && !isUsableKey(combination)) {
            refuse(row.action, quoted(row.action) + "的按键要带 Ctrl 或 Alt，再加字母、数字、功能键或方向键等");
            return std::nullopt;
        }
        table[indexOf(row.action)] = combination;
    }
    // In a clash, the second action's box gets the focus.
    if (const std::optional<KeyClash> clash = firstClash(table)) {
        refuse(clash->second, quoted(clash->first) + "和" + quoted(clash->second) + "不能用同一个按键");
        return std::nullopt;
    }
    return table;
}

bool putKeysInForce(KeysInForce& keys, const KeyTable& table, bool stepsOn) {
    const std::vector<KeyAction> held = changeKeys(keys.registered, table, stepsOn);
    for (const KeyActionRow& row : keyActions) {
        const bool isHeld = std::find(held.begin(), held.end(), row.action) != held.end() ||
                            heldElsewhere(keys.registered, row.action);
        // Other notes are left as they are: a note that a key could not be read stays, and a held
        // note clears once the key is free.
        if (isHeld || getDialogText(noteOf(row.action)) == heldNote)
            setDialogText(noteOf(row.action), isHeld ? heldNote : "");
    }
    // Of several held keys, only the first one gets the focus.
    if (held.empty()) return true;
    refuse(held.front(), "有按键已被其他程序占用，请换一个");
    return false;
}
