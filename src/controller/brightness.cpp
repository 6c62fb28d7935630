#include "controller/brightness.h"

#include "controller/adjustment.h"
#include "platform/toolkit.h"

namespace {

using enum Control;

constexpr int middle = 100;
constexpr int darkEnd = 0;
constexpr int brightEnd = 200;

// Shared by the slider and the presets. Each step reads the position from the
// slider; nothing in between moves it.
void followBrightnessSlider(AdjustmentState& state, DisplaySet& displays) {
    const int half = getSliderPosition(brightnessSlider) / 2;  // positions are never negative: rounds down
    setSliderPosition(redSlider, half);
    setSliderPosition(greenSlider, half);
    setSliderPosition(blueSlider, half);

    state.brightnessOffset = getSliderPosition(brightnessSlider) - middle;
    applyBrightness(state, displays, state.brightnessOffset);

    // A marker lights at its own end and goes out at the next change that ends
    // between that end and the middle; a change on the other side leaves it.
    const int position = getSliderPosition(brightnessSlider);
    if (position > middle) {
        setTextColor(brightMarker, position == brightEnd ? red : black);
    } else if (position < middle) {
        setTextColor(darkMarker, position == darkEnd ? red : black);
    }
}

void applyPreset(AdjustmentState& state, DisplaySet& displays, int position, bool rewritesColorCaption) {
    setSliderPosition(brightnessSlider, position);
    followBrightnessSlider(state, displays);
    setTextColor(darkMarker, black);
    setTextColor(brightMarker, black);
    refreshBrightnessCaption(state);
    if (rewritesColorCaption) refreshColorCaption(state);
}

}  // namespace

void applyBrightness(AdjustmentState& state, DisplaySet& displays, std::int32_t brightnessOffset) {
    state.channels = offsetsForBrightness(brightnessOffset);
    applyOffsets(displays, state.channels);
}

void onBrightnessChanged(AdjustmentState& state, DisplaySet& displays) {
    followBrightnessSlider(state, displays);
    refreshBrightnessCaption(state);
}

void setNormalMode(AdjustmentState& state, DisplaySet& displays) {
    // Normal warms nothing either, in the preset's one write.
    displays.colourTemperature = neutralColourTemperature;
    applyPreset(state, displays, 100, false);
}

void setNightMode(AdjustmentState& state, DisplaySet& displays) {
    applyPreset(state, displays, 70, true);
}

void setGameMode(AdjustmentState& state, DisplaySet& displays) {
    applyPreset(state, displays, 150, true);
}
