#pragma once
// Which monitor a point of the screen is on: the one whose rectangle holds
// it, or, when none does (the pointer on a gap of an uneven desktop, a
// monitor gone meanwhile), the nearest. Plain arithmetic.
#include <cstddef>
#include <optional>
#include <span>

#include "platform/on_screen.h"

// The place of that rectangle among those given; nothing when none is a
// rectangle at all.
std::optional<std::size_t> rectangleAt(ScreenPoint point, std::span<const ScreenRect> rectangles);
