/*
 * Builds the default key table from the keyActions rows, reads Save.ini's [Hotkeys] over it,
 * writes it back, and finds two actions that share one combination. All of these go through the
 * rows of keyActions, and each row's place in that table is its action's index, which a check at
 * compile time guards. Reading lists the section's key names first, so a missing entry keeps its
 * default while an empty one clears the key.
 */
#include "keys/key_table.h"

#include <algorithm>

#include "integration/settings.h"
#include "keys/key_text.h"
#include "platform/settings_file.h"

namespace {

// Checked at compile time: row i must hold the action whose indexOf is i, so keyActions[i] and
// keys[indexOf(action)] name the same action. Reordering the enum or the table without the other
// fails the build.
constexpr bool rowsInActionOrder() {
    for (std::size_t i = 0; i < keyActions.size(); ++i) {
        if (indexOf(keyActions[i].action) != i) return false;
    }
    return true;
}
static_assert(rowsInActionOrder(), "the table is indexed by KeyAction");

}  // namespace

KeyTable defaultKeys() {
    KeyTable keys;
    for (const KeyActionRow& row : keyActions) keys[indexOf(row.action)] = row.byDefault;
    return keys;
}

StoredKeys readStoredKeys() {
    StoredKeys stored{defaultKeys(), {}};
    // The private-profile API reads a missing entry as an empty one: only the
    // names tell a key taken away from one never set.
    const std::vector<std::string> present = iniKeyNames(settingsPath(), hotkeysSection);
    for (const KeyActionRow& row : keyActions) {
        if (std::none_of(present.begin(), present.end(), [&](const std::string& name) { return sameIgnoringCase(name, row.storedName); }))
            continue;
        const std::optional<KeyCombination> read = keyFromText(readSetting(hotkeysSection, row.storedName));
        // Empty text reads as key 0 and is kept as no key. Any other combination must pass
        // isUsableKey, so "F5" with no Ctrl or Alt is named as unreadable and the default stays.
        if (read && (read->key == 0 || isUsableKey(*read))) {
            stored.keys[indexOf(row.action)] = *read;
        } else {
            stored.unreadable.push_back(row.action);
        }
    }
    return stored;
}

bool storeKeys(const KeyTable& keys) {
    bool saved = true;
    for (const KeyActionRow& row : keyActions)
        saved = writeSetting(hotkeysSection, row.storedName, keyText(keys[indexOf(row.action)])) && saved;
    return saved;
}

std::optional<KeyClash> firstClash(const KeyTable& keys) {
    // Each set combination is compared with every earlier one. If actions 2 and 5 share a key, and
    // so do 0 and 7, the pair 2 and 5 is returned because its second index is lower.
    for (std::size_t second = 0; second < keys.size(); ++second) {
        if (keys[second].key == 0) continue;
        for (std::size_t first = 0; first < second; ++first) {
            if (keys[first] == keys[second]) return KeyClash{keyActions[first].action, keyActions[second].action};
        }
    }
    return std::nullopt;
}
