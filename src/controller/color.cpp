#include "controller/color.h"

#include "controller/adjustment.h"
#include "platform/toolkit.h"

namespace {

// The other two channels are taken as they stand, whoever set them last.
void applyChannelFrom(AdjustmentState& state, DisplayRamps& ramps, Control slider, std::int32_t& channelOffset) {
    channelOffset = getSliderPosition(slider) - colourSliderMiddle;
    applyChannelOffsets(ramps, state.channels);
    refreshColorCaption(state);
}

}  // namespace

void onRedChanged(AdjustmentState& state, DisplayRamps& ramps) {
    applyChannelFrom(state, ramps, Control::redSlider, state.channels.red);
}

void onGreenChanged(AdjustmentState& state, DisplayRamps& ramps) {
    applyChannelFrom(state, ramps, Control::greenSlider, state.channels.green);
}

void onBlueChanged(AdjustmentState& state, DisplayRamps& ramps) {
    applyChannelFrom(state, ramps, Control::blueSlider, state.channels.blue);
}
