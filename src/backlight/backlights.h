#pragma once
// The monitors' own backlight, beside the gamma ramp: a ramp only darkens the
// picture, the backlight takes the light itself away. Per physical monitor of
// each display: what the program knows of it, the level asked in per cent
// mapped to the monitor's own range, and the level it had before the
// program's first change, kept in Save.ini so that a kill keeps it too.
//
// The monitors are reached only through platform/backlight.h, whose answers
// come back as events: nothing here waits for a monitor, except
// restoreBacklightsNow, for a command run without a window. One call per
// display is on its way at a time; while it is, a newer level only replaces
// the one waiting, so a slider dragged across its range sends a few sets, not
// hundreds, and ends at its last value. Every set is checked by the level
// read back.
#include <cstdint>
#include <string>
#include <vector>

#include "backlight/backlight_state.h"
#include "backlight/levels.h"

// At start and after a display change: the displays as listed now, each
// searched for its monitors and every monitor read, once the backlights are in
// use (at start already when Save.ini keeps a level to give back). What was
// known before goes, marks included: a monitor that did not answer is tried
// again. A level asked and not yet sent, or still to be put back, goes to the
// same monitor once the monitors are found again.
void lookForBacklights(Backlights& backlights);
// Something is about to use the backlights (a level asked, the night's share,
// the settings dialog, a command, a backlight key): the monitors are looked
// for now, unless they are already. Until then a display's backlight is
// looking.
void useBacklights(Backlights& backlights);
// For a command handed to the running program that reads or sets them
// (--status, --backlight): they are in use from now, and while a display or a
// monitor is still being found or read its answers are awaited, at most this
// long, the window kept as for --restore, so that the reply says what the
// monitors answered.
void useBacklightsAwaitingAnswers(Backlights& backlights, unsigned milliseconds);
// The platform's answers have come (Event::backlightAnswered).
void onBacklightsAnswered(Backlights& backlights);

// The user's level for a display, 0..100 %, for each of its monitors that
// answers; one not read yet gets it once it is. The latest asked wins. The
// first change of a monitor reads its level just before and keeps it (held
// for the run, and in Save.ini unless a level is kept there already, from a
// run that was killed). A change by hand: the night lets go of the display's
// monitors until the schedule's period changes.
void askBacklight(Backlights& backlights, const std::string& displayKey, int percent);
// Every monitor whose level from before the program's first change is kept
// (in Save.ini, or held since that change) gets it back; once the level read
// back shows it took it, the kept level is cleared. The night lets go of
// every monitor: a change by hand holds until the schedule speaks again.
void restoreBacklights(Backlights& backlights);

// The schedule's night at a step of its fade. Every monitor that answers goes
// the night's share of the way from its day level to the night's level; the
// first time the night takes a monitor its day level is the level it has then,
// read just before (or, when an earlier run's night took it and could not give
// it back, the level kept in Save.ini's [Backlight by day]), kept there until
// it is back. At share 0 every monitor taken gets its day level back. A
// monitor whose level would not change is not asked again; a monitor read
// later (after a display change) gets the same; a display set by hand in the
// period is left alone.
void showNightBacklight(Backlights& backlights, NightBacklight night);
// The schedule's period changed: the displays set by hand are the night's again.
void startBacklightPeriod(Backlights& backlights);
// How far the night has taken the backlights: 0 when it leaves them alone.
int nightBacklightShare(const Backlights& backlights);
// The schedule is off: the backlights stay where they are, as the ramp does,
// and a monitor read from now on is asked nothing. The next night takes them
// from there; a change by hand lets go of them.
void leaveBacklightsAlone(Backlights& backlights);

// Levels being put back (Normal, --restore) are given at most this long to
// reach their monitors: --restore to a running program answers once each is
// back or has had this time, and a close gives those still on their way this
// long with the window gone. Nothing else is waited for, so a monitor that
// hangs holds the close no longer than this.
inline constexpr unsigned backlightRestoreAtCloseMilliseconds = 3000;
void finishBacklightRestores(Backlights& backlights, unsigned milliseconds);

// A display's backlight as the user sees it: the first of its monitors that
// answers, else why none does.
struct DisplayBacklight {
    BacklightStatus status = BacklightStatus::looking;
    int percent = 0;  // when available, or known to ignore a new value
    bool settling = false;  // a level asked is still on its way: percent is not yet what was asked
    std::uint64_t lastChange = 0;  // the display's, as Backlights::changes counts them; 0: none yet
};
DisplayBacklight backlightOf(const Backlights& backlights, const std::string& displayKey);

// What came of putting a monitor's own level back (one whose display did not
// answer at all counts as its display's first).
struct BacklightRestored {
    std::string displayName;
    int monitor = 0;
    enum class Result : std::uint8_t { restored, notTaken, noAnswer } result = Result::noAnswer;
};

// From inside a handler of the window: the levels on their way back (after
// restoreBacklights) are waited for until each is back or the time is up,
// the window's messages going on meanwhile. What came of each; nothing waits
// for those still on their way afterwards, the close included.
std::vector<BacklightRestored> awaitBacklightRestores(Backlights& backlights, unsigned milliseconds);

// For a command run without a window: every monitor of the displays connected
// now that has a level kept in Save.ini gets it back, waiting for them at most
// this long in all. What came of each such monitor.
std::vector<BacklightRestored> restoreBacklightsNow(unsigned milliseconds);
