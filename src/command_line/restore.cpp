#include "command_line/restore.h"

#include <algorithm>
#include <optional>

#include "backlight/backlights.h"
#include "engine/display_context.h"
#include "engine/displays.h"
#include "engine/ramp.h"
#include "engine/recovery.h"
#include "integration/display_settings.h"
#include "integration/settings.h"
#include "overlay/extra_dimming.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/storage.h"

namespace {


// Writes the ramp and reads it back: Windows may refuse a ramp and still say yes.
bool writeChecked(const std::string& name, const GammaRamp& ramp) {
    ScopedDisplayContext display(name);
    if (!display.get() || !setDeviceGammaRamp(display.get(), ramp.data())) return false;
    GammaRamp shown{};
    return getDeviceGammaRamp(display.get(), shown.data()) && sameOnDisplay(shown, ramp);
}

std::string shownName(const std::string& name) {
    return name.empty() ? "屏幕" : name;
}

// The display a recorded key stands for now; nothing when it is not connected.
// An entry made while the whole screen stood in has no key: it is the primary
// display's, as at start (the whole screen's context reaches that one), and
// the whole screen's only when no display is enumerated.
std::optional<DisplayDevice> deviceOfRecorded(const std::string& key, const std::vector<DisplayDevice>& devices) {
    auto found = std::find_if(devices.begin(), devices.end(), [&](const DisplayDevice& device) {
        return key.empty() ? device.primary && !device.name.empty() : displayKeyOf(device) == key;
    });
    if (found != devices.end()) return *found;
    if (key.empty()) return DisplayDevice{};
    return std::nullopt;
}

// The displays the user has the program leave alone: not written here either.
std::vector<std::string> keysLeftAlone() {
    std::vector<std::string> keys;
    for (const StoredDisplay& display : readStoredDisplays()) {
        if (display.leftAlone) keys.push_back(display.key);
    }
    return keys;
}

bool among(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// What a display shows now; a display that cannot be read is taken as showing
// the program's leftover: the way back must work when nothing else does.
ShownRamp judgeShown(const std::string& name, const GammaRamp& original) {
    ScopedDisplayContext display(name);
    GammaRamp shown{};
    if (!display.get() || !getDeviceGammaRamp(display.get(), shown.data())) return ShownRamp::ownAdjustment;
    return classifyShownRamp(original, shown);
}

// Each recorded display that shows the program's leftover gets its original
// back, as the next start would do; one that shows its original or another
// program's ramp is left alone. The record keeps only what is not settled.
CommandReply restoreRecorded(const std::vector<RecordedDisplay>& recorded, const std::string& path) {
    const std::vector<DisplayDevice> devices = listDisplays();
    const std::vector<std::string> leftAlone = keysLeftAlone();
    CommandReply reply;
    std::vector<RecordedDisplay> unsettled;
    for (const RecordedDisplay& entry : recorded) {
        const std::optional<DisplayDevice> device = deviceOfRecorded(entry.key, devices);
        if (!device) {
            // Nothing of it on the screen now; judged when it is back.
            reply.text += entry.key + "：没有连接，记录留待它再接上时使用\n";
            unsettled.push_back(entry);
            continue;
        }
        const std::string& name = device->name;
        if (!name.empty() && among(leftAlone, displayKeyOf(*device))) {
            // As the program does: judged when the user takes it back.
            reply.text += shownName(name) + "：设为不调节，没有改动；记录留待恢复调节时使用\n";
            unsettled.push_back(entry);
        } else if (isAllZero(entry.original)) {
            // A black screen is never written, whatever a record says.
            reply.text += shownName(name) + "：记录中的伽马曲线全为 0，没有写入\n";
            unsettled.push_back(entry);
            reply.exitCode = exitFailed;
        } else {
            switch (judgeShown(name, entry.original)) {
            case ShownRamp::original: reply.text += shownName(name) + "：已是原来的伽马曲线\n"; break;
            case ShownRamp::foreign:
                reply.text += shownName(name) + "：显示的是其他程序的伽马曲线，没有改动\n";
                break;
            case ShownRamp::ownAdjustment:
                if (writeChecked(name, entry.original)) {
                    reply.text += shownName(name) + "：已恢复原来的伽马曲线\n";
                } else {
                    reply.text += shownName(name) + "：没有接受原来的伽马曲线\n";
                    unsettled.push_back(entry);
                    reply.exitCode = exitFailed;
                }
                break;
            }
        }
    }
    if (unsettled.empty()) {
        removeFile(path);
        reply.text += "恢复记录已删除\n";
        return reply;
    }
    if (unsettled.size() != recorded.size()) replaceFile(path, encodeRecord(unsettled));
    reply.text += "恢复记录保留，以便下次再试\n";
    return reply;
}

CommandReply writeLinear() {
    const std::vector<std::string> leftAlone = keysLeftAlone();
    struct Target {
        std::string name;
        bool leftAlone;
    };
    std::vector<Target> targets;
    for (const DisplayDevice& device : listDisplays()) {
        // Displays that share a device (mirrored) show one ramp: the first of them stands for all, as in the program.
        const bool seen = std::any_of(targets.begin(), targets.end(), [&](const Target& t) { return t.name == device.name; });
        if (!device.name.empty() && !seen) targets.push_back({device.name, among(leftAlone, displayKeyOf(device))});
    }
    if (targets.empty()) targets.push_back({{}, false});  // nothing enumerated: the whole screen's context
    const GammaRamp linear = linearRamp();
    CommandReply reply;
    for (const Target& target : targets) {
        if (target.leftAlone) {
            reply.text += target.name + "：设为不调节，没有写入\n";
        } else if (writeChecked(target.name, linear)) {
            reply.text += shownName(target.name) + "：已写入默认（线性）伽马曲线\n";
        } else {
            reply.text += shownName(target.name) + "：没有接受默认（线性）伽马曲线\n";
            reply.exitCode = exitFailed;
        }
    }
    return reply;
}

// The overlay went with the program; a stored level would bring it back at
// the next start, so the way back to a normal screen stores 0.
void forgetExtraDimming(CommandReply& reply) {
    if (extraDimmingFromStored(readExtraDimmingLevel()) == 0) return;
    if (writeExtraDimmingLevel(0)) {
        reply.text += "额外调暗已设为 0%\n";
    } else {
        reply.text += "额外调暗的设置没能写入 Save.ini\n";
        reply.exitCode = exitFailed;
    }
}

// Every monitor whose own backlight the program changed gets its kept level
// back. Only such monitors are named: without one, nothing is said.
constexpr unsigned backlightRestoreAloneMilliseconds = 5000;

void restoreBacklightsAlone(CommandReply& reply) {
    for (const BacklightRestored& monitor : restoreBacklightsNow(backlightRestoreAloneMilliseconds))
        tellBacklightRestored(reply, monitor);
}

CommandReply restoreOnScreen(bool linear) {
    const std::string path = recordLocation();
    const RecordReading reading = readRecord(path, secondsSinceEpoch());
    if (reading.state == RecordReading::State::intact) return restoreRecorded(reading.entries, path);

    if (linear) {
        CommandReply reply = writeLinear();
        // A damaged record holds nothing to go back to; with every display at
        // its default it has nothing left to do either. One that cannot be
        // read now may still be needed by the next start: it stays.
        if (reading.state == RecordReading::State::damaged && reply.exitCode == exitDone) removeFile(path);
        return reply;
    }
    switch (reading.state) {
    case RecordReading::State::damaged:
        return {exitFailed, "恢复记录已损坏，无法使用；没有写入任何显示器。"
                            "加 --linear 可把每个显示器设为默认（线性）伽马曲线\n"};
    case RecordReading::State::unreadable:
        return {exitFailed, "恢复记录暂时无法读取（可能被其他程序占用），没有写入任何显示器；请稍后再试，"
                            "或加 --linear 把每个显示器设为默认（线性）伽马曲线\n"};
    case RecordReading::State::none:
    case RecordReading::State::intact: break;
    }
    return {exitDone, "屏幕没有被本程序调整（没有恢复记录），没有写入任何显示器。"
                      "如果屏幕仍不正常，加 --linear 可把每个显示器设为默认（线性）伽马曲线\n"};
}

}  // namespace

void tellBacklightRestored(CommandReply& reply, const BacklightRestored& monitor) {
    using Result = BacklightRestored::Result;
    // A display is mostly one monitor; a second one of it is named by its place.
    const std::string name = shownName(monitor.displayName) +
                             (monitor.monitor > 0 ? "（第 " + std::to_string(monitor.monitor + 1) + " 台显示器）" : "");
    switch (monitor.result) {
    case Result::restored: reply.text += name + "：背光已恢复原来的亮度\n"; break;
    case Result::notTaken:
        reply.text += name + "：没有接受原来的背光亮度（可能是显示器的画面模式锁定了亮度）\n";
        reply.exitCode = exitFailed;
        break;
    case Result::noAnswer:
        reply.text += name + "：没有应答，背光亮度留待下次恢复\n";
        reply.exitCode = exitFailed;
        break;
    }
}

CommandReply restoreWithoutProgram(bool linear) {
    CommandReply reply = restoreOnScreen(linear);
    forgetExtraDimming(reply);
    restoreBacklightsAlone(reply);
    return reply;
}
