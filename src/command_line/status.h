#pragma once
// What --status prints: what the running program shows, in a stable form a
// script can parse. One line per display, then one line of options:
//
//   display <device name> adjusted=<yes|no|refused> brightness=<N> red=<N> green=<N> blue=<N> ramp=<read|unreadable> number=<n> correction=<N> left-alone=<yes|no> backlight=<0..100|none>
//   options saved-colour=<R>,<G>,<B> auto-start=<yes|no> auto-load=<yes|no>
//   extra-dimming level=<0..90>
//   schedule enabled=<yes|no> period=<day|night> next=<YYYY-MM-DDTHH:MM|none>
//   colour-temperature kelvin=<1900..6500>
//   pause active=<yes|no> reason=<full-screen|program|timed|none> program=<file name|none> displays=<numbers|none> until=<YYYY-MM-DDTHH:MM|none>
//
// The device name is the display's name of this session (\\.\DISPLAY1), or
// whole-screen when no display could be enumerated and read. The numbers are what the
// program asks of every display; adjusted says what this one does with it: yes,
// it shows it; no, it shows its own ramp (nothing is asked, or its ramp has not
// been read, so it is not written); refused, it did not take the last ramp.
// ramp says whether its own ramp has been read: unreadable, it has not been so
// far (it is tried again at the next display change, resume, unlock or
// adjustment) and is not written until it is. number is what the commands
// and the settings dialog call the display (1..n in the order of the lines);
// correction is its own brightness correction, added to each channel offset
// for it alone; left-alone yes: the program does not write it at all.
// backlight is the level of its monitor's own backlight in per cent, as its
// first monitor that answers reports it (one that keeps its own level against
// a new one included); none while none is known: still being looked for, no
// DDC/CI, or no answer. The
// colour temperature is what every display is warmed to after the numbers;
// 6500 is none. The pause: whether any display is paused and why (a timed
// pause covers every display and is named before a window's), the program
// of the window in front when it pauses displays, the paused displays'
// numbers separated by commas, and when a timed pause ends (local time).
// Lines that come later go after these; a field that comes later goes at the
// end of its line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backlight/backlights.h"
#include "controller/adjustment_state.h"
#include "engine/displays.h"
#include "overlay/extra_dimming.h"
#include "pause/pause.h"
#include "schedule/scheduler.h"

enum class DisplayAdjustment { no, yes, refused };

struct DisplayStatus {
    std::string name;
    DisplayAdjustment adjusted = DisplayAdjustment::no;
    std::int32_t brightness = 0;
    ChannelOffsets offsets;
    bool rampRead = false;  // its own ramp was read: only then is it adjusted
    int number = 0;
    int correction = 0;
    bool leftAlone = false;
    std::optional<int> backlight;  // per cent, when known
};

struct ProgramStatus {
    std::vector<DisplayStatus> displays;
    ChannelOffsets savedColour;
    bool startsWithSystem = false;
    bool loadsSavedColour = false;
    int extraDimming = 0;  // per cent of the light the overlays take away
    ScheduleStatus schedule;
    int colourTemperature = neutralColourTemperature;  // K, asked of every display
    PauseStatus pause;
};

std::string formatStatus(const ProgramStatus& status);

// The running program's status: its state, and the option boxes as they are ticked.
ProgramStatus currentStatus(const AdjustmentState& adjustment, const DisplaySet& displays,
                            const ExtraDimming& extraDimming, const ScheduleState& schedule,
                            const Backlights& backlights, const PauseState& pause);

// A local time as a script can sort it: 2026-12-14T07:00.
std::string localTimeText(const LocalTime& time);
