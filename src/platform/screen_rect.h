#pragma once
// A rectangle of the virtual screen, as the display and overlay sides of the
// seam both speak of a monitor's place.

// In physical pixels; right and bottom lie just outside it.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};
