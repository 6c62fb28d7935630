// The fake's displays, files, clock, timers, other instances and crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/clock.h"
#include "platform/crash.h"
#include "platform/diagnostics.h"
#include "platform/display.h"
#include "platform/instance.h"
#include "platform/on_screen.h"
#include "platform/overlay.h"
#include "platform/storage.h"
#include "platform/toolkit.h"
#include "shell/event_queue.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

void record(const std::string& entry);

namespace {

FakeDisplay* displayNamed(const std::string& name) {
    if (name.empty()) return &fake.wholeScreen;
    for (FakeDisplay& display : fake.displays) {
        if (display.name == name && display.connected) return &display;
    }
    return nullptr;
}

// A context stands for the display of its name for as long as it is open, as
// a device context does: one of a display that went away reaches nothing.
FakeDisplay* displayOf(DisplayContext context) {
    auto open = fake.openContexts.find(reinterpret_cast<std::uintptr_t>(context));
    return open == fake.openContexts.end() ? nullptr : displayNamed(open->second);
}

// Windows' own rule, which the program keeps one step inside: each entry's
// high byte within 128 of its index.
bool windowsAccepts(const GammaRamp& ramp) {
    for (int i = 0; i < rampEntryCount; ++i) {
        const int index = i % rampRowLength, high = ramp[i] >> 8;
        if (high < index - 128 || high > index + 128) return false;
    }
    return true;
}

}  // namespace

GammaRamp identityRamp() {
    GammaRamp ramp{};
    for (int i = 0; i < rampEntryCount; ++i) ramp[i] = static_cast<std::uint16_t>((i % 256) * 257);
    return ramp;
}

GammaRamp gammaRamp(double gamma) {
    GammaRamp ramp{};
    for (int i = 0; i < rampEntryCount; ++i)
        ramp[i] = static_cast<std::uint16_t>(65535.0 * std::pow((i % 256) / 255.0, gamma));
    return ramp;
}

GammaRamp rampForOffsets(int red, int green, int blue) {
    return computeRamp(programState().displays.displays.at(0).original, {red, green, blue});
}

std::string recordFilePath() {
    return fake.localData + "\\澄晖屏幕亮度调节器\\original-ramps.bin";
}

// Displays.

std::vector<DisplayDevice> listDisplays() {
    record("listDisplays");
    std::vector<DisplayDevice> devices;
    for (std::size_t i = 0; i < fake.displays.size(); ++i) {
        const FakeDisplay& display = fake.displays[i];
        if (display.connected) devices.push_back({display.key, display.name, i == 0, display.monitorName, display.area});
    }
    return devices;
}

DisplayContext openDisplay(const std::string& name) {
    record("openDisplay(" + name + ")");
    FakeDisplay* display = displayNamed(name);
    if (!display || !display->opens) return nullptr;
    ++fake.contextsHeld;
    const std::uintptr_t id = fake.nextContextId++;
    fake.openContexts[id] = name;
    return reinterpret_cast<DisplayContext>(id);
}

void closeDisplay(const std::string& name, DisplayContext context) {
    record("closeDisplay(" + name + ")");
    // The name tells which way the context is given back; it must be its own.
    auto open = fake.openContexts.find(reinterpret_cast<std::uintptr_t>(context));
    if (open == fake.openContexts.end()) {
        ADD_FAILURE() << "a context closed that is not open";
        return;
    }
    if (open->second != name) ADD_FAILURE() << "a context closed as " << name << "'s is " << open->second << "'s";
    fake.openContexts.erase(open);
    --fake.contextsHeld;
}

bool getDeviceGammaRamp(DisplayContext context, std::uint16_t* entries) {
    record("getDeviceGammaRamp");
    FakeDisplay* display = displayOf(context);
    if (!display || !display->reads) return false;
    std::copy(display->ramp.begin(), display->ramp.end(), entries);
    return true;
}

bool setDeviceGammaRamp(DisplayContext context, const std::uint16_t* entries) {
    record("setDeviceGammaRamp");
    FakeDisplay* display = displayOf(context);
    if (!display) return false;
    GammaRamp ramp{};
    std::copy(entries, entries + rampEntryCount, ramp.begin());
    display->writes.push_back(ramp);
    const bool refused = display->refusesAll || (display->refusesOutsideBand && !windowsAccepts(ramp));
    if (refused) return display->refusesSilently;
    display->ramp = ramp;
    if (display->keepsEightBits) {
        for (std::uint16_t& entry : display->ramp) entry = static_cast<std::uint16_t>((entry >> 8) * 257);
    }
    return true;
}

FakeDisplay secondDisplay(const GammaRamp& ramp) {
    FakeDisplay display;
    display.key = "\\\\?\\DISPLAY#Default_Monitor#0001&0000#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
    display.name = "\\\\.\\DISPLAY2";
    display.ramp = ramp;
    display.area = {1920, 0, 3200, 1024};
    return display;
}

void otherProgramWrites(FakeDisplay& display, const GammaRamp& ramp) {
    display.ramp = ramp;
}

// Overlays.

std::vector<ScreenRect> monitorRectangles() {
    record("monitorRectangles");
    std::vector<ScreenRect> rectangles;
    for (const FakeDisplay& display : fake.displays) {
        if (display.connected) rectangles.push_back(display.area);
    }
    return rectangles;
}

void showOverlays(const std::vector<ScreenRect>& rectangles, std::uint8_t alpha) {
    record("showOverlays(" + std::to_string(rectangles.size()) + "," + std::to_string(alpha) + ")");
    fake.overlays.clear();
    for (const ScreenRect& area : rectangles) fake.overlays.push_back({area, alpha});
}

void setOverlayAlpha(std::uint8_t alpha) {
    record("setOverlayAlpha(" + std::to_string(alpha) + ")");
    for (FakeOverlay& overlay : fake.overlays) overlay.alpha = alpha;
}

void removeOverlays() {
    record("removeOverlays");
    fake.overlays.clear();
}

// The pointer and the windows that say something on a monitor.
ScreenPoint pointerPosition() {
    return fake.pointer;
}

void showLevelPanel(const ScreenRect& monitor, const std::string& text, int bar) {
    record("showLevelPanel(" + text + ")");
    fake.levelPanel = {true, monitor, text, bar, fake.levelPanel.drawn + 1};
}

void hideLevelPanel() {
    record("hideLevelPanel");
    fake.levelPanel.shown = false;
}

void showMonitorIdentities(const std::vector<MonitorIdentity>& identities) {
    record("showMonitorIdentities(" + std::to_string(identities.size()) + ")");
    fake.identities = identities;
}

void hideMonitorIdentities() {
    record("hideMonitorIdentities");
    fake.identities.clear();
}

// Files.

std::string localDataFolder(const std::string& folderName) {
    record("localDataFolder(" + folderName + ")");
    return fake.localData.empty() ? std::string() : fake.localData + "\\" + folderName;
}

namespace {

bool folderAt(const std::string& path) {
    return std::find(fake.folders.begin(), fake.folders.end(), path) != fake.folders.end();
}

}  // namespace

FileContents readWholeFile(const std::string& path) {
    record("readWholeFile");
    FileContents contents;
    if (folderAt(path)) {
        contents.state = FileContents::State::folder;
        return contents;
    }
    auto found = fake.files.find(path);
    if (found == fake.files.end()) return contents;
    auto failing = fake.failingReads.find(path);
    if (failing != fake.failingReads.end() && failing->second > 0) {
        --failing->second;
        contents.state = FileContents::State::unreadable;
        return contents;
    }
    if (found->second.size() > largestOwnFile) {
        contents.state = FileContents::State::tooLarge;
        return contents;
    }
    contents.state = FileContents::State::read;
    contents.bytes = found->second;
    return contents;
}

bool replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    record("replaceFile");
    if (!fake.filesWritable || folderAt(path)) return false;
    fake.files[path] = bytes;
    return true;
}

void removeFile(const std::string& path) {
    record("removeFile");
    if (!folderAt(path)) fake.files.erase(path);
}

// Time.

std::uint64_t monotonicMilliseconds() {
    return fake.now;
}

void pauseMilliseconds(unsigned milliseconds) {
    record("pauseMilliseconds(" + std::to_string(milliseconds) + ")");
    fake.now += milliseconds;  // no timer fires: the thread waits
    fake.utcNow += milliseconds;
}

void logNotice(const std::string& text) {
    record("logNotice");
    fake.notices.push_back(text);
}

void startTimer(int timer, unsigned milliseconds) {
    record("startTimer(" + std::to_string(timer) + "," + std::to_string(milliseconds) + ")");
    fake.timers[timer] = {milliseconds, fake.now + milliseconds};
    ++fake.timersStarted;
}

void stopTimer(int timer) {
    record("stopTimer(" + std::to_string(timer) + ")");
    fake.timers.erase(timer);
}

void advanceClock(std::uint64_t milliseconds) {
    const std::uint64_t until = fake.now + milliseconds;
    for (;;) {
        auto next = std::min_element(fake.timers.begin(), fake.timers.end(),
                                     [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
        const std::optional<std::uint64_t> answerDue = nextBacklightAnswerDue();
        if (answerDue && *answerDue <= until && (next == fake.timers.end() || *answerDue < next->second.due)) {
            fake.utcNow += static_cast<std::int64_t>(std::max(*answerDue, fake.now) - fake.now);
            fake.now = std::max(*answerDue, fake.now);
            deliverBacklightAnswersDue();
            continue;
        }
        if (next == fake.timers.end() || next->second.due > until) break;
        fake.utcNow += static_cast<std::int64_t>(next->second.due - fake.now);
        fake.now = next->second.due;
        const int timer = next->first;
        next->second.due += next->second.interval;  // a repeating timer, unless the handler changes it
        raiseEvent(mainWindowSource, Event::timer, timer);
    }
    fake.utcNow += static_cast<std::int64_t>(until - fake.now);
    fake.now = until;
}

// Other instances and crashes.

InstanceClaim claimSingleInstance() {
    record("claimSingleInstance");
    fake.instanceClaimHeld = true;
    if (fake.instanceClaim != InstanceClaim::ours) return fake.instanceClaim;
    return fake.anotherInstanceRunning ? InstanceClaim::heldByAnother : InstanceClaim::ours;
}

void releaseSingleInstance() {
    record("releaseSingleInstance");
    fake.instanceClaimHeld = false;
}

bool showRunningInstance() {
    record("showRunningInstance");
    return fake.anotherInstanceRunning;
}

void keepRampsForCrash(const std::vector<RampToRestore>& ramps) {
    fake.rampsKeptForCrash.clear();
    for (const RampToRestore& ramp : ramps) {
        if (fake.rampsKeptForCrash.size() == mostRampsKept) break;
        fake.rampsKeptForCrash.emplace_back(ramp.context, ramp.ramp);
    }
}

void restoreRampsOnCrash() {
    record("restoreRampsOnCrash");
    fake.crashHandlerInstalled = true;
}

void crashProgram() {
    if (!fake.crashHandlerInstalled) return;
    // Only the writes: the handler makes no context and looks nothing up.
    for (const auto& [context, ramp] : fake.rampsKeptForCrash) setDeviceGammaRamp(context, ramp.data());
}
