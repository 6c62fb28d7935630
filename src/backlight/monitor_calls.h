#pragma once
// The calls to the monitors and what their answers mean. One call per display
// is on its way at a time; when it is answered the display's next one goes:
// a level waiting, else a monitor not read yet.
#include <cstdint>

#include "backlight/backlight_state.h"

// The displays as listed now, each searched for its monitors while the
// backlights are in use. A level still to be sent, or to be put back, goes to
// the same display's same monitor once they are found again; restoreAll asks
// every monitor's own level back.
void startFinding(Backlights& backlights, bool restoreAll);
// Every display listed searched for its monitors.
void findMonitors(Backlights& backlights);

// The monitor's own level is asked back; the night lets go of it.
void askRestore(Backlights& backlights, const BacklightDisplay& display, BacklightMonitor& monitor);

// The display's next call, when none is on its way.
void serve(Backlights& backlights, BacklightDisplay& display);
// One answer from the platform.
void take(Backlights& backlights, const BacklightAnswer& answer);

// A call that took too long marks what it asked about as not answering; its
// answer, should it still come, is not waited for. Judged whenever the
// backlight is used or looked at, so no timer runs for it.
bool markOverdueCall(BacklightDisplay& display, std::uint64_t now);
// The display's next call goes out: the platform runs it after the one that
// hangs, if ever.
void giveUpOnOverdueCalls(Backlights& backlights);

bool anyOnItsWay(const Backlights& backlights);
// A level on its way back to a monitor's own, or to be once its monitors are found.
bool restoreOnItsWay(const Backlights& backlights);
// The answers as they come, through the wait given, until nothing is on its
// way that the caller waits for, or its time is up.
using BacklightAnswersWait = std::vector<BacklightAnswer> (*)(unsigned milliseconds);
void waitForAnswers(Backlights& backlights, std::uint64_t end, bool (*waitsFor)(const Backlights&),
                    BacklightAnswersWait wait);
