#pragma once
// A settings write that did not reach the file is said once per run, not
// passed over as if it had been saved.

struct SettingsNotice {
    bool shown = false;
};

// Shows the message unless the write was saved or the message was shown before.
void reportUnsavedSettings(SettingsNotice& notice, bool saved);
