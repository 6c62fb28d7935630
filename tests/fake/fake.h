#pragma once
// A stand-in for the seam in the native test build. It records every call in
// order and serves answers that a test scripts beforehand.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct FakePlatform {
    // Every seam call, in order, as "name" or "name(args)".
    std::vector<std::string> log;

    // Display.
    bool screenContextAvailable = true;
    bool rampReadSucceeds = true;
    bool rampWriteSucceeds = true;
    std::vector<std::uint16_t> displayRamp;               // what the display uses now
    std::vector<std::vector<std::uint16_t>> rampWrites;  // every ramp handed to the display
    int screenContextsHeld = 0;

    // Toolkit.
    bool mainWindowExists = false;
    bool messageLoopRunning = false;
    std::function<void()> userSession;  // what the user does while the loop runs
    void (*programEndRoutine)() = nullptr;
    int exitCode = -1;
};

extern FakePlatform fake;

// A fresh fake: identity-like display ramp, empty log.
void resetFake();

// Names of the calls in the log, without arguments.
std::vector<std::string> loggedCallNames();
