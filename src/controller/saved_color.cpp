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
void loadChannel(AdjustmentState& state, DisplayRamps& ramps, Control slider, std::int32_t saved,
                 std::int32_t& channelOffset) {
    const std::int64_t position = static_cast<std::int64_t>(saved) + colourSliderMiddle;
    setSliderPosition(slider, static_cast<int>(std::clamp<std::int64_t>(position, INT_MIN, INT_MAX)));
    channelOffset = getSliderPosition(slider) - colourSliderMiddle;
    applyChannelOffsets(ramps, state.channels);
}

}  // namespace

void saveCurrentColor(AdjustmentState& state) {
    state.savedColour = state.channels;
    setEditText(savedColourBox, formatSavedColorText(state.channels));
    writeSavedColour(state.channels.red, state.channels.green, state.channels.blue);
}

void clearSavedColorText() {
    setEditText(savedColourBox, "0,0,0");
}

void loadSavedColor(AdjustmentState& state, DisplayRamps& ramps) {
    loadChannel(state, ramps, redSlider, state.savedColour.red, state.channels.red);
    loadChannel(state, ramps, greenSlider, state.savedColour.green, state.channels.green);
    loadChannel(state, ramps, blueSlider, state.savedColour.blue, state.channels.blue);
    refreshColorCaption(state);
}

void onAutoLoadToggled(AdjustmentState& state) {
    if (getChecked(autoLoadBox)) {
        writeLoadsSavedColour(true);
        saveCurrentColor(state);
    } else {
        writeLoadsSavedColour(false);
        clearSavedColorText();
    }
}
