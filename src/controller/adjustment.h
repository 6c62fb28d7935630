#pragma once
// How the window shows the adjustment state: captions and the saved-colour text.
#include <cstdint>
#include <string>

#include "controller/adjustment_state.h"

std::string toDecimalText(std::int32_t value);
std::string formatSavedColorText(std::int32_t red, std::int32_t green, std::int32_t blue);
void refreshBrightnessCaption();
void refreshColorCaption();
