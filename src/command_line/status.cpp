#include "command_line/status.h"

#include <string_view>

#include "platform/toolkit.h"

namespace {

std::string yesNo(bool value) {
    return value ? "yes" : "no";
}

std::string adjustmentText(DisplayAdjustment adjusted) {
    switch (adjusted) {
    case DisplayAdjustment::yes: return "yes";
    case DisplayAdjustment::refused: return "refused";
    case DisplayAdjustment::no: break;
    }
    return "no";
}

void displayLines(const ProgramStatus& status, std::string& out) {
    for (const DisplayStatus& display : status.displays) {
        const ChannelOffsets& o = display.offsets;
        out += "display " + (display.name.empty() ? std::string("whole-screen") : display.name) +
               " adjusted=" + adjustmentText(display.adjusted) + " brightness=" + std::to_string(display.brightness) +
               " red=" + std::to_string(o.red) + " green=" + std::to_string(o.green) +
               " blue=" + std::to_string(o.blue) + " ramp=" + (display.rampRead ? "read" : "unreadable") +
               " number=" + std::to_string(display.number) + " correction=" + std::to_string(display.correction) +
               " left-alone=" + yesNo(display.leftAlone) +
               " backlight=" + (display.backlight ? std::to_string(*display.backlight) : "none") + "\n";
    }
}

void optionsLine(const ProgramStatus& status, std::string& out) {
    const ChannelOffsets& saved = status.savedColour;
    out += "options saved-colour=" + std::to_string(saved.red) + "," + std::to_string(saved.green) + "," +
           std::to_string(saved.blue) + " auto-start=" + yesNo(status.startsWithSystem) +
           " auto-load=" + yesNo(status.loadsSavedColour) + "\n";
}

void extraDimmingLine(const ProgramStatus& status, std::string& out) {
    out += "extra-dimming level=" + std::to_string(status.extraDimming) + "\n";
}

void scheduleLine(const ProgramStatus& status, std::string& out) {
    const ScheduleStatus& schedule = status.schedule;
    out += "schedule enabled=" + yesNo(schedule.enabled) +
           " period=" + (schedule.period == Period::night ? "night" : "day") +
           " next=" + (schedule.nextBoundary ? localTimeText(*schedule.nextBoundary) : "none") + "\n";
}

void colourTemperatureLine(const ProgramStatus& status, std::string& out) {
    out += "colour-temperature kelvin=" + std::to_string(status.colourTemperature) + "\n";
}

const char* reasonText(PauseReason reason) {
    switch (reason) {
    case PauseReason::fullScreen: return "full-screen";
    case PauseReason::program: return "program";
    case PauseReason::timed: return "timed";
    case PauseReason::none: break;
    }
    return "none";
}

void pauseLine(const ProgramStatus& status, std::string& out) {
    const PauseStatus& pause = status.pause;
    out += pause.displays.empty() ? "pause active=no reason=" : "pause active=yes reason=";
    out += reasonText(pause.reason);
    out += " program=";
    out += pause.program.empty() ? std::string_view("none") : std::string_view(pause.program);
    out += " displays=";
    if (pause.displays.empty()) out += "none";
    for (std::size_t i = 0; i < pause.displays.size(); ++i) {
        if (i > 0) out += ',';
        out += std::to_string(pause.displays[i]);
    }
    out += " until=";
    out += pause.until ? localTimeText(*pause.until) : std::string("none");
    out += '\n';
}

// The status, line by line in this order: a new kind of line is one more entry.
constexpr void (*statusLines[])(const ProgramStatus&, std::string&) = {
    displayLines, optionsLine, extraDimmingLine, scheduleLine, colourTemperatureLine, pauseLine};

std::string twoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

std::string localTimeText(const LocalTime& time) {
    return std::to_string(time.year) + "-" + twoDigits(time.month) + "-" + twoDigits(time.day) + "T" +
           twoDigits(time.hour) + ":" + twoDigits(time.minute);
}

std::string formatStatus(const ProgramStatus& status) {
    std::string out;
    for (auto line : statusLines) line(status, out);
    return out;
}

ProgramStatus currentStatus(const AdjustmentState& adjustment, const DisplaySet& displays,
                            const ExtraDimming& extraDimming, const ScheduleState& schedule,
                            const Backlights& backlights, const PauseState& pause) {
    ProgramStatus status;
    for (const Display* numbered : numberedDisplays(displays)) {
        const Display& display = *numbered;
        DisplayStatus shown;
        shown.number = static_cast<int>(status.displays.size()) + 1;
        shown.correction = settingsOfDisplay(displays.perDisplay, display.key).correction;
        shown.leftAlone = isLeftAlone(displays, display);
        const DisplayBacklight backlight = backlightOf(backlights, display.key);
        if (backlight.status == BacklightStatus::available || backlight.status == BacklightStatus::ignoresValue)
            shown.backlight = backlight.percent;
        shown.name = display.name;
        shown.rampRead = display.usable;
        if (display.usable && display.refused) {
            shown.adjusted = DisplayAdjustment::refused;
        } else if (isWritten(displays, display) && display.target != display.original) {
            shown.adjusted = DisplayAdjustment::yes;
        }
        shown.brightness = adjustment.brightnessOffset;
        shown.offsets = displays.offsets;
        status.displays.push_back(std::move(shown));
    }
    status.savedColour = adjustment.savedColour;
    status.startsWithSystem = getChecked(Control::autoStartBox);
    status.loadsSavedColour = getChecked(Control::autoLoadBox);
    status.extraDimming = extraDimming.level;
    status.schedule = scheduleStatus(schedule);
    status.colourTemperature = displays.colourTemperature;
    status.pause = pauseStatus(pause, displays);
    return status;
}
