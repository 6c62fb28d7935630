#pragma once
// The last chance before a crash ends the process. Implemented over
// SetUnhandledExceptionFilter and std::set_terminate in platform/win32.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct RampToRestore {
    std::string displayName;  // empty for the whole screen
    std::array<std::uint16_t, 768> ramp;
};

// What a crash writes back, kept ready beforehand: when the process is dying
// the heap or the stack may be spent, so the handler only copies from here.
void keepRampsForCrash(const std::vector<RampToRestore>& ramps);

// From now on an unhandled exception or std::terminate first writes the kept
// ramps back, once; the system's own crash handling then goes on and the
// process dies.
void restoreRampsOnCrash();
