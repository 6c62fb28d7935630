#include "controller/color.h"

#include "controller/adjustment.h"
#include "engine/transform.h"
#include "platform/toolkit.h"

namespace {

// The other two channels are taken as they stand, whoever set them last.
void applyChannelFrom(Control slider, std::int32_t& channelOffset) {
    channelOffset = getSliderPosition(slider) - colourSliderMiddle;
    applyChannelOffsets(redOffset, greenOffset, blueOffset);
    refreshColorCaption();
}

}  // namespace

void onRedChanged() {
    applyChannelFrom(Control::滑块条2, redOffset);
}

void onGreenChanged() {
    applyChannelFrom(Control::滑块条3, greenOffset);
}

void onBlueChanged() {
    applyChannelFrom(Control::滑块条4, blueOffset);
}
