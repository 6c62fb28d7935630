#include "controller/adjustment.h"

#include "platform/toolkit.h"

std::int32_t brightnessOffset = 0;
std::int32_t redOffset = 0;
std::int32_t greenOffset = 0;
std::int32_t blueOffset = 0;
std::int32_t savedRed = 0;
std::int32_t savedGreen = 0;
std::int32_t savedBlue = 0;

std::string toDecimalText(std::int32_t value) {
    return std::to_string(value);
}

std::string formatSavedColorText(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return toDecimalText(red) + "," + toDecimalText(green) + "," + toDecimalText(blue);
}

void refreshBrightnessCaption() {
    setCaption(Control::分组框1, "亮度整体调节 [亮度:" + toDecimalText(brightnessOffset) + "]");
}

void refreshColorCaption() {
    setCaption(Control::分组框2, "颜色调节[R:" + toDecimalText(redOffset) + ",G:" + toDecimalText(greenOffset) +
                                    ",B:" + toDecimalText(blueOffset) + "]");
}
