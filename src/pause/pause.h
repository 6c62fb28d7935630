#pragma once
// Pauses: while a full-screen window, or a window of a program the user
// named, is in front, the displays it covers (or is on) show their own ramps
// and no extra dimming; for a while (an hour from the system menu, or
// --pause N) every display does. A paused display gets its own ramp back only
// if it still shows the program's, and is then left alone until the pause
// ends (pause/paused_displays.h); its backlight stays as it is. At the end it
// gets what it would show now, where a schedule's fade has got to included,
// in one write. A change by hand ends a pause at once: the timed one for
// good, one for a window until another window comes to the front.
//
// The window in front is followed through the system's window events, and
// only while a setting asks for it; its program's name is read once per
// window in front, when a setting needs it. No timer runs but the timed
// pause's own, and only while it runs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/displays.h"
#include "overlay/extra_dimming.h"
#include "pause/pause_settings.h"
#include "platform/clock.h"
#include "platform/foreground.h"

// The keeper has 11 and 12, the schedule 21 and 22.
inline constexpr int pauseTimer = 31;
inline constexpr int longestPauseMinutes = 720;
inline constexpr int menuPauseMinutes = 60;
// The system menu's item says which it does.
inline constexpr const char* pauseMenuText = "暂停一小时(&P)";
inline constexpr const char* resumeMenuText = "继续(&P)";

enum class PauseReason { none, fullScreen, program, timed };

struct PauseState {
    PauseSettings settings;
    std::string storedFaults;  // what Save.ini held that could not be read: the dialog says it
    bool following = false;    // the window in front is followed
    ForegroundWindow front;    // at the last look
    std::string frontProgram;  // its program's file name, once read
    bool frontProgramRead = false;
    NativeHandle heldByHand = 0;  // a change by hand ended the pause for this window in front
    PauseReason frontReason = PauseReason::none;  // why the window in front pauses displays
    std::optional<std::int64_t> until;            // the timed pause's end, UTC ms
    bool timerRunning = false;
};

// At start: the stored settings, and a look at the window in front.
void startPauses(PauseState& pause, DisplaySet& displays, ExtraDimming& dimming);
// Another window in front, or the one in front moved, was minimised or restored, or went.
void onForegroundChanged(PauseState& pause, DisplaySet& displays, ExtraDimming& dimming);
// Monitors came, went or moved: the window in front is looked at again.
void onPauseDisplaysChanged(PauseState& pause, DisplaySet& displays, ExtraDimming& dimming);
void onPauseTimer(PauseState& pause, DisplaySet& displays, ExtraDimming& dimming, int timer);
// The clock was set: the timed pause ends at the same wall-clock time.
void onPauseClockChanged(PauseState& pause, DisplaySet& displays, ExtraDimming& dimming);

// Every display paused for this many minutes (1..longestPauseMinutes) from
// now; 0 ends such a pause.
void pauseEveryDisplay(PauseState& pause, DisplaySet& displays, ExtraDimming& dimming, int minutes);
// The system menu's item: an hour's pause, or its end while one runs.
void onPauseMenuItem(PauseState& pause, DisplaySet& displays, ExtraDimming& dimming);
// After a change by hand (a preset, a hotkey, a slider, a command), which
// every paused display gets in one write.
void endPauseByHand(PauseState& pause, DisplaySet& displays, ExtraDimming& dimming);

// New settings (from the dialog): stored, then in force at once. Whether they reached the file.
bool changePauseSettings(PauseState& pause, DisplaySet& displays, ExtraDimming& dimming,
                         const PauseSettings& settings);

// The window is going: no more window events, no timer. The displays are
// put back by the close itself.
void stopPauses(PauseState& pause);

// What a status report says of the pause.
struct PauseStatus {
    PauseReason reason = PauseReason::none;  // none while no display is paused
    std::string program;                     // the program in front, when it pauses displays
    std::vector<int> displays;               // the paused displays' numbers (numberedDisplays)
    std::optional<LocalTime> until;          // the timed pause's end, local time
};
PauseStatus pauseStatus(const PauseState& pause, const DisplaySet& displays);
