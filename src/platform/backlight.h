#pragma once
// The monitors' own backlight side of the seam: an external monitor's
// luminance over DDC/CI (VCP code 0x10 through the Monitor Configuration API),
// a laptop panel's brightness as Windows itself sets it (WMI). Implemented in
// platform/win32/backlight.cpp; by a fake with simulated monitors in the
// native test build.
//
// DDC/CI is slow and unreliable: a call takes tens to hundreds of
// milliseconds, some monitors take seconds and some never answer. So every
// call here only starts the work and returns at once. The calls of one
// display run one after another, in the order asked, off the caller's thread,
// and after a set the next message to that monitor waits at least the 50 ms
// the DDC/CI standard asks, as it does after a message that failed (a monitor
// that dropped one is given the same time before the next). Each call's answer comes back later, carrying the
// ticket it was asked with: while the main window exists the window raises
// backlightAnswered on its thread, and takeBacklightAnswers hands out what has
// come; without a window (a command run alone) waitForBacklightAnswers waits
// for it. A call that never ends holds only its own display's calls, and
// nothing waits for it when the program ends.
#include <cstdint>
#include <vector>

#include "platform/display.h"

enum class BacklightCall : std::uint8_t {
    find,  // which of the display's physical monitors have a backlight to reach
    read,  // a monitor's level and maximum
    set,   // a monitor's level, then read back
};

enum class BacklightOutcome : std::uint8_t {
    answered,     // the values of the answer hold
    unsupported,  // nothing to reach: no DDC/CI (switched off, or not passed on by a dock or
                  // hub), no luminance control, no panel brightness
    noAnswer,     // asked, and no answer came, or one that makes no sense (often a
                  // message lost on the way: asking again may well be answered)
};

struct BacklightAnswer {
    int ticket = 0;  // as asked
    BacklightCall call = BacklightCall::find;
    BacklightOutcome outcome = BacklightOutcome::noAnswer;
    int monitors = 0;  // find: how many physical monitors the display has
    int level = 0;     // read and set: the level it reports (after a set: read back), 0..maximum
    int maximum = 0;   // read and set: the monitor's own maximum (often 100, not always)
    int sent = 0;      // set: the level handed to it; a panel takes the nearest of its own steps
    bool setTaken = false;  // set with no answer: the monitor took the set, and only its read-back failed
};

// A display is named by its device as listed (platform/display.h): its device
// name reaches it now, its key tells its calls apart from another display's.
// A monitor is its index among that display's physical monitors, as the last
// find of the display counted them.
void startBacklightFind(int ticket, const DisplayDevice& display);
void startBacklightRead(int ticket, const DisplayDevice& display, int monitor);
// The level in the monitor's own units, 0..its maximum.
void startBacklightSet(int ticket, const DisplayDevice& display, int monitor, int level);

// The answers that have come since the last take, oldest first.
std::vector<BacklightAnswer> takeBacklightAnswers();
// The same, waiting at most this long for the first one to come; without a
// window this is the only way answers arrive.
std::vector<BacklightAnswer> waitForBacklightAnswers(unsigned milliseconds);
// The same from inside a handler of the main window, for a wait of a few
// seconds at most: the thread's messages are dispatched meanwhile, so the
// window paints and answers (the events they raise wait until the handler
// ends, as under a message box), and the window takes no input, as under a
// message box.
std::vector<BacklightAnswer> waitForBacklightAnswersKeepingWindow(unsigned milliseconds);
