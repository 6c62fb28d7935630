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
void followBrightnessSlider(AdjustmentState& state, DisplayRamps& ramps) {
    const int half = getSliderPosition(brightnessSlider) / 2;  // positions are never negative: rounds down
    setSliderPosition(redSlider, half);
    setSliderPosition(greenSlider, half);
    setSliderPosition(blueSlider, half);

    state.brightnessOffset = getSliderPosition(brightnessSlider) - middle;
    applyBrightness(state, ramps, state.brightnessOffset);

    // A marker lights at its own end and goes out at the next change that ends
    // between that end and the middle; a change on the other side leaves it.
    const int position = getSliderPosition(brightnessSlider);
    if (position > middle) {
        setTextColor(brightMarker, position == brightEnd ? red : black);
    } else if (position < middle) {
        setTextColor(darkMarker, position == darkEnd ? red : black);
    }
}

void applyPreset(AdjustmentState& state, DisplayRamps& ramps, int position, bool rewritesColorCaption) {
    setSliderPosition(brightnessSlider, position);
    followBrightnessSlider(state, ramps);
    setTextColor(darkMarker, black);
    setTextColor(brightMarker, black);
    refreshBrightnessCaption(state);
    if (rewritesColorCaption) refreshColorCaption(state);
}

}  // namespace

void applyBrightness(AdjustmentState& state, DisplayRamps& ramps, std::int32_t brightnessOffset) {
    state.channels = offsetsForBrightness(brightnessOffset);
    applyChannelOffsets(ramps, state.channels);
}

void onBrightnessChanged(AdjustmentState& state, DisplayRamps& ramps) {
    followBrightnessSlider(state, ramps);
    refreshBrightnessCaption(state);
}

void setNormalMode(AdjustmentState& state, DisplayRamps& ramps) {
    applyPreset(state, ramps, 100, false);
}

void setNightMode(AdjustmentState& state, DisplayRamps& ramps) {
    applyPreset(state, ramps, 70, true);
}

void setGameMode(AdjustmentState& state, DisplayRamps& ramps) {
    applyPreset(state, ramps, 150, true);
}
