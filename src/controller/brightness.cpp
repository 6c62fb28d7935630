#include "controller/brightness.h"

#include "controller/adjustment.h"
#include "engine/transform.h"
#include "platform/toolkit.h"

namespace {

using enum Control;

constexpr int middle = 100;
constexpr int darkEnd = 0;
constexpr int brightEnd = 200;

// Shared by the slider and the presets. Each step reads the position from the
// slider; nothing in between moves it.
void followBrightnessSlider() {
    const int half = getSliderPosition(滑块条1) / 2;  // positions are never negative: rounds down
    setSliderPosition(滑块条2, half);
    setSliderPosition(滑块条3, half);
    setSliderPosition(滑块条4, half);

    brightnessOffset = getSliderPosition(滑块条1) - middle;
    applyBrightness(brightnessOffset);

    // A marker lights at its own end and goes out at the next change that ends
    // between that end and the middle; a change on the other side leaves it.
    const int position = getSliderPosition(滑块条1);
    if (position > middle) {
        setTextColor(标签2, position == brightEnd ? red : black);
    } else if (position < middle) {
        setTextColor(标签1, position == darkEnd ? red : black);
    }
}

void applyPreset(int position, bool rewritesColorCaption) {
    setSliderPosition(滑块条1, position);
    followBrightnessSlider();
    setTextColor(标签1, black);
    setTextColor(标签2, black);
    refreshBrightnessCaption();
    if (rewritesColorCaption) refreshColorCaption();
}

}  // namespace

void onBrightnessChanged() {
    followBrightnessSlider();
    refreshBrightnessCaption();
}

void setNormalMode() {
    applyPreset(100, false);
}

void setNightMode() {
    applyPreset(70, true);
}

void setGameMode() {
    applyPreset(150, true);
}
