#pragma once
// How the window shows the adjustment state: captions and the saved-colour text.
#include <cstdint>
#include <string>

#include "controller/adjustment_state.h"

std::string toDecimalText(std::int32_t value);
std::string formatSavedColorText(ChannelOffsets colour);
void refreshBrightnessCaption(const AdjustmentState& state);
void refreshColorCaption(const AdjustmentState& state);
