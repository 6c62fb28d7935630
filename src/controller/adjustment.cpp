#include "controller/adjustment.h"

#include "platform/toolkit.h"

std::string toDecimalText(std::int32_t value) {
    return std::to_string(value);
}

std::string formatSavedColorText(ChannelOffsets colour) {
    return toDecimalText(colour.red) + "," + toDecimalText(colour.green) + "," + toDecimalText(colour.blue);
}

void refreshBrightnessCaption(const AdjustmentState& state) {
    setCaption(Control::brightnessGroup, "亮度整体调节 [亮度:" + toDecimalText(state.brightnessOffset) + "]");
}

void refreshColorCaption(const AdjustmentState& state) {
    const ChannelOffsets& c = state.channels;
    setCaption(Control::colourGroup, "颜色调节[R:" + toDecimalText(c.red) + ",G:" + toDecimalText(c.green) +
                                         ",B:" + toDecimalText(c.blue) + "]");
}
