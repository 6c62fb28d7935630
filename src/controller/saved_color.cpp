#include "controller/saved_color.h"

#include <algorithm>
#include <climits>

#include "controller/adjustment.h"
#include "integration/settings.h"
#include "platform/toolkit.h"

namespace {

using enum Control;

// A saved value can be anything a hand-edited file holds; the slider is given
// value + 50 without overflowing, and keeps whatever it accepts of it.
void loadChannel(AdjustmentState& state, DisplaySet& displays, Control slider, std::int32_t saved,
                 std::int32_t& channelOffset) {
    const std::int64_t position = static_cast<std::int64_t>(saved) + colourSliderMiddle;
    setSliderPosition(slider, static_cast<int>(std::clamp<std::int64_t>(position, INT_MIN, INT_MAX)));
    channelOffset = getSliderPosition(slider) - colourSliderMiddle;
    applyOffsets(displays, state.channels);
}

// The current channels become the saved colour; whether the file took it.
bool keepCurrentColour(AdjustmentState& state) {
    state.savedColour = state.channels;
    setEditText(savedColourBox, formatSavedColorText(state.channels));
    return writeSavedColour(state.channels.red, state.channels.green, state.channels.blue);
}

}  // namespace

void saveCurrentColor(AdjustmentState& state, SettingsNotice& notice) {
    reportUnsavedSettings(notice, keepCurrentColour(state));
}

void clearSavedColorText() {
    setEditText(savedColourBox, "0,0,0");
}

void loadSavedColor(AdjustmentState& state, DisplaySet& displays) {
    loadChannel(state, displays, redSlider, state.savedColour.red, state.channels.red);
    loadChannel(state, displays, greenSlider, state.savedColour.green, state.channels.green);
    loadChannel(state, displays, blueSlider, state.savedColour.blue, state.channels.blue);
    refreshColorCaption(state);
}

void onAutoLoadToggled(AdjustmentState& state, SettingsNotice& notice) {
    bool saved = false;
    if (getChecked(autoLoadBox)) {
        saved = writeLoadsSavedColour(true);
        saved = keepCurrentColour(state) && saved;
    } else {
        saved = writeLoadsSavedColour(false);
        clearSavedColorText();
    }
    reportUnsavedSettings(notice, saved);
}
