#include "controller/saved_color.h"

#include <algorithm>
#include <climits>

#include "controller/adjustment.h"
#include "engine/transform.h"
#include "integration/settings.h"
#include "platform/toolkit.h"

namespace {

using enum Control;

// A saved value can be anything a hand-edited file holds; the slider is given
// value + 50 without overflowing, and keeps whatever it accepts of it.
void loadChannel(Control slider, std::int32_t saved, std::int32_t& channelOffset) {
    const std::int64_t position = static_cast<std::int64_t>(saved) + colourSliderMiddle;
    setSliderPosition(slider, static_cast<int>(std::clamp<std::int64_t>(position, INT_MIN, INT_MAX)));
    channelOffset = getSliderPosition(slider) - colourSliderMiddle;
    applyChannelOffsets(redOffset, greenOffset, blueOffset);
}

}  // namespace

void saveCurrentColor() {
    savedRed = redOffset;
    savedGreen = greenOffset;
    savedBlue = blueOffset;
    setEditText(编辑框1, formatSavedColorText(redOffset, greenOffset, blueOffset));
    writeSetting(colorValuesSection, "R", toDecimalText(redOffset));
    writeSetting(colorValuesSection, "G", toDecimalText(greenOffset));
    writeSetting(colorValuesSection, "B", toDecimalText(blueOffset));
}

void clearSavedColorText() {
    setEditText(编辑框1, "0,0,0");
}

void loadSavedColor() {
    loadChannel(滑块条2, savedRed, redOffset);
    loadChannel(滑块条3, savedGreen, greenOffset);
    loadChannel(滑块条4, savedBlue, blueOffset);
    refreshColorCaption();
}

void onAutoLoadToggled() {
    if (getChecked(选择框2)) {
        writeSetting(automaticSection, automaticallyLoadedKey, "Yes");
        saveCurrentColor();
    } else {
        writeSetting(automaticSection, automaticallyLoadedKey, "No");
        clearSavedColorText();
    }
}
