#pragma once
// Time as the program measures it: milliseconds from an arbitrary start, never
// going back. GetTickCount64 in platform/win32; a clock the test moves in the fake.
#include <cstdint>

std::uint64_t monotonicMilliseconds();
