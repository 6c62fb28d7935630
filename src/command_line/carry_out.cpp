#include "command_line/carry_out.h"

#include <algorithm>

#include "command_line/restore.h"
#include "command_line/status.h"
#include "controller/brightness.h"
#include "controller/color.h"
#include "controller/per_display_settings.h"
#include "controller/saved_color.h"
#include "platform/command_line.h"
#include "platform/toolkit.h"

namespace {

using enum CommandKind;

constexpr int brightnessSliderMiddle = 100;  // brightness 0

std::string offsetsText(const ChannelOffsets& offsets) {
    return "R:" + std::to_string(offsets.red) + ",G:" + std::to_string(offsets.green) +
           ",B:" + std::to_string(offsets.blue);
}

// Every write is checked: a display that did not take its ramp makes the command fail.
CommandReply afterWrites(const DisplaySet& displays, const std::string& done,
                         const std::string& refusal = "没有接受新的伽马曲线") {
    std::string refusedBy;
    for (const Display& display : displays.displays) {
        if (isWritten(displays, display) && display.refused)
            refusedBy += (refusedBy.empty() ? "" : "、") + (display.name.empty() ? std::string("屏幕") : display.name);
    }
    if (refusedBy.empty()) return {exitDone, done + "\n"};
    return {exitFailed, done + "，但 " + refusedBy + " " + refusal + "\n"};
}

bool setsTheScreen(CommandKind kind) {
    switch (kind) {
    case normal:
    case night:
    case game:
    case brightness:
    case color:
    case temperature:
    case loadColor:
    case dim: return true;
    default: return false;
    }
}

bool closesProgram(CommandKind kind) {
    return kind == closeProgram || kind == restore;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameDeviceName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// The display a command names, by the number --status prints or by its device name.
const Display* namedDisplay(const DisplaySet& displays, const Command& command) {
    const std::vector<const Display*> numbered = numberedDisplays(displays);
    if (command.displayNumber != 0) {
        const std::size_t number = static_cast<std::size_t>(command.displayNumber);
        return number <= numbered.size() ? numbered[number - 1] : nullptr;
    }
    for (const Display* display : numbered) {
        if (!display->name.empty() && sameDeviceName(display->name, command.displayName)) return display;
    }
    return nullptr;
}

// A display the command cannot name is bad input, as a number out of range
// is: the connected ones are listed, and the sender adds the usage.
CommandReply noSuchDisplay(const DisplaySet& displays, const Command& command) {
    std::string text = command.displayNumber != 0 ? "没有编号为 " + std::to_string(command.displayNumber) + " 的显示器"
                                                   : "没有名为 " + command.displayName + " 的显示器";
    text += "；连接着的显示器：";
    const std::vector<const Display*> numbered = numberedDisplays(displays);
    for (std::size_t i = 0; i < numbered.size(); ++i)
        text += (i > 0 ? "、" : "") + std::to_string(i + 1) + " " + (numbered[i]->name.empty() ? "整个屏幕" : numbered[i]->name);
    return {exitBadUsage, text + "\n"};
}

// A display's correction, or whether it is left alone: shown at once and stored.
CommandReply setOwnOfDisplay(CommandTarget& target, const Command& command) {
    DisplaySet& displays = target.displays;
    const Display* display = namedDisplay(displays, command);
    if (!display) return noSuchDisplay(displays, command);
    // Kept under the display's stable key: the whole screen standing in for
    // displays that could not be enumerated has none.
    if (display->key.empty()) return {exitFailed, "没有找到单独的显示器，只能整体调节整个屏幕\n"};
    const std::string key = display->key;  // the display may take another's place in the set as it is judged
    const std::string title = displayTitle(displays, *display);
    if (command.kind == CommandKind::correction) {
        setDisplayCorrection(displays, key, command.values[0]);
        reportUnsavedSettings(target.settingsNotice, storePerDisplaySettings(displays, key));
        return afterWrites(displays, title + "的亮度修正已设为 " + std::to_string(command.values[0]));
    }
    const bool on = command.values[0] == 1;
    const bool ownRampBack = setDisplayLeftAlone(displays, key, on);
    leaveOutOfOverlays(target.extraDimming, leftAloneAreas(displays));
    reportUnsavedSettings(target.settingsNotice, storePerDisplaySettings(displays, key));
    if (!on) return afterWrites(displays, title + "已恢复调节");
    if (!ownRampBack) return {exitFailed, title + "已设为不调节，但它没有恢复原来的伽马曲线\n"};
    return {exitDone, title + "已设为不调节\n"};
}

// A display's backlight: asked of its monitors, which take it in their own
// time, so the answer says what was asked. A display with nothing to set
// fails with the reason, and nothing is asked of it.
CommandReply askBacklightOfDisplay(CommandTarget& target, const Command& command) {
    const DisplaySet& displays = target.displays;
    const Display* display = namedDisplay(displays, command);
    if (!display) return noSuchDisplay(displays, command);
    if (display->key.empty()) return {exitFailed, "没有找到单独的显示器，整个屏幕没有可调的背光\n"};
    const std::string title = displayTitle(displays, *display);
    const std::string percent = std::to_string(command.values[0]) + "%";
    const BacklightStatus status = backlightOf(target.backlights, display->key).status;
    switch (status) {
    case BacklightStatus::noDdcCi:
    case BacklightStatus::noAnswer:
        return {exitFailed, title + "的背光无法调节：" + backlightUnreachableReason(status) + "\n"};
    case BacklightStatus::looking:
        askBacklight(target.backlights, display->key, command.values[0]);
        return {exitDone, title + "的背光将设为 " + percent + "（正在查找它的背光，找到后设置）\n"};
    case BacklightStatus::ignoresValue:
        // Asked again all the same: the picture mode that locked it may be gone.
        askBacklight(target.backlights, display->key, command.values[0]);
        return {exitFailed, title + "的背光已要求设为 " + percent + "，但它上次没有接受新的背光值\n"};
    case BacklightStatus::available: break;
    }
    askBacklight(target.backlights, display->key, command.values[0]);
    return {exitDone, title + "的背光正在设为 " + percent + "\n"};
}

// The screen is put back before the answer, which says how that went; the
// windows go after it (answerReceivedCommand).
CommandReply closeWithScreenBack(CommandTarget& target) {
    stopSchedule(target.schedule);
    restoreDisplays(target.displays);
    return afterWrites(target.displays, "程序已关闭，屏幕已恢复原来的伽马曲线", "没有恢复原来的伽马曲线");
}

// Every display paused for a while, or such a pause ended; the answer says until when.
CommandReply pauseForAWhile(CommandTarget& target, int minutes) {
    const bool running = target.pause.until.has_value();
    pauseEveryDisplay(target.pause, target.displays, target.extraDimming, minutes);
    if (minutes == 0) return {exitDone, running ? "暂停已结束\n" : "没有定时的暂停\n"};
    std::string text = localTimeText(localTimeOf(*target.pause.until));
    text.replace(0, text.find('T') + 1, "每个显示器暂停到 ");
    text += "\n";
    return {exitDone, text};
}

CommandReply carryOut(CommandTarget& target, const Command& command) {
    AdjustmentState& state = target.adjustment;
    DisplaySet& displays = target.displays;
    const auto& values = command.values;
    // A command that sets the screen is the user's own change, as a click is:
    // the schedule leaves the screen to them until its next boundary.
    if (setsTheScreen(command.kind)) onUserAdjusted(target.schedule);
    switch (command.kind) {
    case normal:
        // One command always gives a normal screen: the overlay goes too, and
        // the backlights go back to their own levels.
        setNormalMode(state, displays);
        reportUnsavedSettings(target.settingsNotice, setExtraDimming(target.extraDimming, 0));
        restoreBacklights(target.backlights);
        return afterWrites(displays, "已切换到正常模式");
    case schedule: {
        const bool on = values[0] == 1;
        if (setScheduleEnabled(target.schedule, state, displays, target.extraDimming, target.backlights, on))
            return {exitDone, on ? "定时已开启\n" : "定时已关闭\n"};
        if (on && !target.schedule.settings.enabled)
            return {exitFailed, "定时没有开启：日落、日出需要先在“设置”中填写纬度和经度\n"};
        return {exitFailed, "定时的设置没能写入 Save.ini\n"};
    }
    case dim:
        reportUnsavedSettings(target.settingsNotice, setExtraDimming(target.extraDimming, values[0]));
        return {exitDone, "额外调暗已设为 " + std::to_string(target.extraDimming.level) + "%\n"};
    case night:
        setNightMode(state, displays);
        return afterWrites(displays, "已切换到夜间模式");
    case game:
        setGameMode(state, displays);
        return afterWrites(displays, "已切换到游戏模式");
    case brightness:
        setSliderPosition(Control::brightnessSlider, values[0] + brightnessSliderMiddle);
        onBrightnessChanged(state, displays);
        return afterWrites(displays, "亮度已设为 " + std::to_string(state.brightnessOffset));
    case color:
        setSliderPosition(Control::redSlider, values[0] + colourSliderMiddle);
        setSliderPosition(Control::greenSlider, values[1] + colourSliderMiddle);
        setSliderPosition(Control::blueSlider, values[2] + colourSliderMiddle);
        onColourSlidersChanged(state, displays);
        return afterWrites(displays, "颜色已设为 " + offsetsText(state.channels));
    case temperature:
        applyColourTemperature(displays, values[0]);
        return afterWrites(displays, "色温已设为 " + std::to_string(displays.colourTemperature) + " K");
    case loadColor:
        loadSavedColor(state, displays);
        return afterWrites(displays, "已载入保存的色彩 " + offsetsText(state.channels));
    case show:
        target.showWindow();
        return {exitDone, "已显示窗口\n"};
    case hide:
        target.hideWindow();
        return {exitDone, "已隐藏到托盘\n"};
    case restore: {
        // The way back to a normal screen: the overlay does not return at the
        // next start either. Stored now; the overlays go with the windows.
        reportUnsavedSettings(target.settingsNotice, storeExtraDimming(target.extraDimming, 0));
        restoreBacklights(target.backlights);
        CommandReply reply = closeWithScreenBack(target);
        // The backlights get their time before the answer, within the sender's
        // wait, so that it names each monitor that did not come back.
        for (const BacklightRestored& monitor :
             awaitBacklightRestores(target.backlights, backlightRestoreAtCloseMilliseconds)) {
            if (monitor.result != BacklightRestored::Result::restored) tellBacklightRestored(reply, monitor);
        }
        return reply;
    }
    case closeProgram: return closeWithScreenBack(target);
    case correction:
    case leaveAlone: return setOwnOfDisplay(target, command);
    case backlight: return askBacklightOfDisplay(target, command);
    case pause: return pauseForAWhile(target, values[0]);
    case identify:
        identifyDisplays(target.identification, displays);
        return {exitDone, "每个显示器上显示了它的编号\n"};
    case status:
        return {exitDone, formatStatus(currentStatus(state, displays, target.extraDimming, target.schedule,
                                                     target.backlights, target.pause))};
    case help:
        break;  // answered where it is typed
    }
    return {exitFailed, "这个命令不能交给正在运行的程序\n"};
}

// What the level panel says of a command carried out; nothing for one that
// does not change what the screen shows.
std::optional<LevelChange> levelChangeOf(const CommandTarget& target, const Command& command) {
    const int value = command.values[0];
    switch (command.kind) {
    case normal: return LevelChange{LevelKind::normal};
    case night: return LevelChange{LevelKind::night};
    case game: return LevelChange{LevelKind::game};
    case brightness: return LevelChange{LevelKind::brightness, target.adjustment.brightnessOffset};
    case color: {
        const ChannelOffsets& channels = target.adjustment.channels;
        LevelChange change{LevelKind::colour};
        change.channels = {channels.red, channels.green, channels.blue};
        return change;
    }
    case temperature: return LevelChange{LevelKind::temperature, target.displays.colourTemperature};
    case loadColor: return LevelChange{LevelKind::savedColour};
    case dim: return LevelChange{LevelKind::dimming, target.extraDimming.level};
    case pause: return LevelChange{LevelKind::pause, value};
    case schedule: return LevelChange{LevelKind::schedule, value};
    case correction:
    case leaveAlone:
    case backlight: {
        const Display* display = namedDisplay(target.displays, command);
        if (!display) return std::nullopt;
        const LevelKind kind = command.kind == correction ? LevelKind::correction
                               : command.kind == leaveAlone ? LevelKind::leftAlone
                                                            : LevelKind::backlight;
        return concerning(target.displays, *display, {kind, value});
    }
    default: return std::nullopt;
    }
}

}  // namespace

std::string displayTitle(const DisplaySet& displays, const Display& display) {
    const std::vector<const Display*> numbered = numberedDisplays(displays);
    const std::size_t number = std::find(numbered.begin(), numbered.end(), &display) - numbered.begin() + 1;
    return "显示器 " + std::to_string(number) + "（" + display.name + "）";
}

std::string backlightUnreachableReason(BacklightStatus status) {
    if (status == BacklightStatus::noDdcCi) return "它不支持 DDC/CI，或在其菜单中关闭了";
    // Most often DDC/CI switched off in the monitor's menu, or a cable, dock or
    // adapter that does not pass it: the monitor then answers every call with an error.
    return "它没有应答（请在显示器自己的菜单中打开 DDC/CI，或改用能传递 DDC/CI 的线缆、扩展坞；显示器变化后会再试）";
}

CommandReply carryOutCommand(CommandTarget& target, const Command& command) {
    const CommandReply reply = carryOut(target, command);
    // After the change: each display a pause held gets it in one write.
    if (setsTheScreen(command.kind)) endPauseByHand(target.pause, target.displays, target.extraDimming);
    if (reply.exitCode == exitDone) {
        if (const std::optional<LevelChange> change = levelChangeOf(target, command)) showLevelChange(target.onScreenLevel, *change);
    }
    return reply;
}

void answerReceivedCommand(CommandTarget& target) {
    const std::optional<Command> command = decodeRequest(takeReceivedCommand());
    if (!command) return;
    // Within the sender's 5 s: the reply says what the monitors answered, not that they are being looked for.
    if (command->kind == CommandKind::status || command->kind == CommandKind::backlight)
        useBacklightsAwaitingAnswers(target.backlights, backlightRestoreAtCloseMilliseconds);
    replyToCommand(encodeReply(carryOutCommand(target, *command)));
    // Only now: taking a window down may wait for the window manager (seconds
    // for each overlay under Wine), and the sender waits for its answer only 5 s.
    if (closesProgram(command->kind)) target.closeWindow();
}
