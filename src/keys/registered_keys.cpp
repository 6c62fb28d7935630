/*
 * Keeps RegisteredKeys in step with the system hotkeys registered for the main window's native
 * handle. registerKeys sets every registration afresh. changeKeys moves to a new table and goes
 * back to the old registrations when a changed key is held by another program. actionOfHotkey maps
 * an id that a press delivers back to its action. Throughout, an id of 0 means no registration,
 * either because no key is wanted or because the register call failed.
 */
#include "keys/registered_keys.h"

#include "platform/toolkit.h"

namespace {

bool isStep(KeyAction action) {
    return action == KeyAction::brighter || action == KeyAction::darker;
}

// An action is registered when it has a key; brighter and darker are registered only while the
// steps are on.
bool wanted(const KeyTable& keys, bool stepsOn, KeyAction action) {
    return keys[indexOf(action)].key != 0 && (stepsOn || !isStep(action));
}

std::int32_t registerKey(const KeyCombination& combination) {
    return registerHotkey(nativeHandle(), combination.modifiers, combination.key);
}

// The id is set to 0 afterwards, so releasing it a second time does nothing.
void release(std::int32_t& id) {
    if (id != 0) unregisterHotkey(nativeHandle(), id);
    id = 0;
}

}  // namespace

void registerKeys(RegisteredKeys& registered, const KeyTable& keys, bool stepsOn) {
    // keys and stepsOn are recorded even where a registration fails, so heldElsewhere can later
    // spot a wanted key whose id is 0.
    registered.keys = keys;
    registered.stepsOn = stepsOn;
    for (const KeyActionRow& row : keyActions) {
        std::int32_t& id = registered.ids[indexOf(row.action)];
        release(id);
        if (wanted(keys, stepsOn, row.action)) id = registerKey(keys[indexOf(row.action)]);
    }
}

void unregisterKeys(RegisteredKeys& registered) {
    for (std::int32_t& id : registered.ids) release(id);
}

std::vector<KeyAction> changeKeys(RegisteredKeys& registered, const KeyTable& keys, bool stepsOn) {
    // This copy is taken before anything is released, so the old combinations and ids are still
    // there if the change has to be undone.
    const RegisteredKeys before = registered;
    std::array<bool, keyActionCount> changed{};
    for (const KeyActionRow& row : keyActions) {
        const std::size_t at = indexOf(row.action);
        changed[at] = wanted(keys, stepsOn, row.action) && keys[at] != before.keys[at];
        // Let go of the old first: another action may be taking it over.
        if (changed[at] || !wanted(keys, stepsOn, row.action)) release(registered.ids[at]);
    }
    std::vector<KeyAction> held;
    for (const KeyActionRow& row : keyActions) {
        const std::size_t at = indexOf(row.action);
        // Skips an unchanged key whose registration held. One left at id 0 is tried again, and
        // because changed is false, a second failure is not added to held.
        if (!wanted(keys, stepsOn, row.action) || registered.ids[at] != 0) continue;
        registered.ids[at] = registerKey(keys[at]);
        // Example: normal and night swap Alt+F9 and Alt+F10. Both were released in the first loop,
        // so neither one's new registration here is blocked by the other.
        if (registered.ids[at] == 0 && changed[at]) held.push_back(row.action);
    }
    if (held.empty()) {
        registered.keys = keys;
        registered.stepsOn = stepsOn;
        return held;
    }
    // Taken back as it was: the new registrations go, the old ones come back.
    for (const KeyActionRow& row : keyActions) {
        const std::size_t at = indexOf(row.action);
        // An id that differs from before was made by the loop above. Releasing it frees the
        // combination before the old registrations are made again.
        if (registered.ids[at] != before.ids[at]) release(registered.ids[at]);
    }
    for (const KeyActionRow& row : keyActions) {
        const std::size_t at = indexOf(row.action);
        // The old combinations get new ids. registered.keys and stepsOn were never updated on this
        // path, so they still describe the old table.
        if (before.ids[at] != 0 && registered.ids[at] == 0) registered.ids[at] = registerKey(before.keys[at]);
    }
    return held;
}

std::optional<KeyAction> actionOfHotkey(const RegisteredKeys& registered, std::int32_t id) {
    // A failed registration keeps 0, which no press ever delivers.
    if (id == 0) return std::nullopt;
    for (const KeyActionRow& row : keyActions) {
        if (registered.ids[indexOf(row.action)] == id) return row.action;
    }
    return std::nullopt;
}

bool heldElsewhere(const RegisteredKeys& registered, KeyAction action) {
    return wanted(registered.keys, registered.stepsOn, action) && registered.ids[indexOf(action)] == 0;
}
