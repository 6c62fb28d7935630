#pragma once
// The display's gamma ramp as the driver reads and writes it, and the ramps
// the program should leave on it.
#include <array>
#include <cstdint>

using Ramp = std::array<std::uint16_t, 768>;

// The display's ramp as the X server keeps it (about 8 bits per entry).
Ramp readDisplayRamp();
bool writeDisplayRamp(const Ramp& ramp);
Ramp gammaCurve(double gamma);
// Largest difference between two ramps, entry by entry.
int rampDistance(const Ramp& a, const Ramp& b);
// One 8-bit step: what the X server may lose of an entry.
constexpr int displayTolerance = 257;
// Until the display shows this ramp within a step, handling this thread's
// messages meanwhile, at most this long; whether it does.
bool waitForRamp(const Ramp& wanted, unsigned long milliseconds = 5000);

// The entry rule, written out in integers: floor when darkening, ceil when lifting.
int expectedEntry(int captured, int offset);
Ramp expectedRamp(const Ramp& captured, int red, int green, int blue);
