#include "tests/fake/fake.h"

#include <algorithm>

#include "platform/display.h"
#include "platform/toolkit.h"
#include "shell/events.h"

FakePlatform fake;

void resetFake() {
    fake = FakePlatform{};
    fake.displayRamp.resize(768);
    for (int i = 0; i < 768; ++i) fake.displayRamp[i] = static_cast<std::uint16_t>((i % 256) * 257);
}

std::vector<std::string> loggedCallNames() {
    std::vector<std::string> names;
    for (const std::string& entry : fake.log) names.push_back(entry.substr(0, entry.find('(')));
    return names;
}

namespace {
int screenToken;  // the fake context points here
constexpr EventSource mainWindowSource{SourceKind::mainWindow, 0};
}  // namespace

// Display.

ScreenContext getScreenContext() {
    fake.log.push_back("getScreenContext");
    if (!fake.screenContextAvailable) return nullptr;
    ++fake.screenContextsHeld;
    return &screenToken;
}

void releaseScreenContext(ScreenContext context) {
    fake.log.push_back("releaseScreenContext");
    if (context == &screenToken) --fake.screenContextsHeld;
}

bool getDeviceGammaRamp(ScreenContext context, std::uint16_t* entries) {
    fake.log.push_back("getDeviceGammaRamp");
    if (context != &screenToken || !fake.rampReadSucceeds) return false;
    std::copy(fake.displayRamp.begin(), fake.displayRamp.end(), entries);
    return true;
}

bool setDeviceGammaRamp(ScreenContext context, const std::uint16_t* entries) {
    fake.log.push_back("setDeviceGammaRamp");
    if (context != &screenToken) return false;
    fake.rampWrites.emplace_back(entries, entries + 768);
    if (!fake.rampWriteSucceeds) return false;
    fake.displayRamp.assign(entries, entries + 768);
    return true;
}

// Toolkit.

void loadMainWindow() {
    fake.log.push_back("loadMainWindow");
    fake.mainWindowExists = true;
    raiseEvent(mainWindowSource, Event::created);
}

void runMessageLoop() {
    fake.log.push_back("runMessageLoop");
    fake.messageLoopRunning = true;
    if (fake.userSession) fake.userSession();
    fake.messageLoopRunning = false;
}

void atProgramEnd(void (*routine)()) {
    fake.log.push_back("atProgramEnd");
    fake.programEndRoutine = routine;
}

void exitProgram(int code) {
    fake.log.push_back("exitProgram(" + std::to_string(code) + ")");
    fake.exitCode = code;
    if (fake.programEndRoutine) fake.programEndRoutine();
}

void destroyMainWindow() {
    fake.log.push_back("destroyMainWindow");
    if (!fake.mainWindowExists) return;
    raiseEvent(mainWindowSource, Event::beingDestroyed);
    fake.mainWindowExists = false;
}
