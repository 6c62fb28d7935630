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
#include <optional>
#include <string>
#include <vector>

#include "platform/backlight.h"
#include "platform/display.h"

// A call not answered in this time marks its monitor as not answering: a
// DDC/CI call takes up to a few hundred milliseconds, a slow monitor a second
// or two. It is judged whenever the backlight is used or looked at: no timer
// runs for it.
inline constexpr unsigned backlightAnswerMilliseconds = 5000;
// A call that fails is asked once more before its monitor is marked: DDC/CI
// over a cable drops a message now and then.
inline constexpr int backlightAttempts = 2;

enum class BacklightStatus : std::uint8_t {
    looking,       // being found or read: nothing known yet
    available,     // answers; its level and maximum are known
    noDdcCi,       // nothing to reach: no DDC/CI, no luminance control, no panel brightness
    noAnswer,      // did not answer, or not in time; tried again after a display change
    ignoresValue,  // took a level and kept its own (a picture mode locks the backlight)
};

// A level on its way to a monitor, in the monitor's own units.
struct BacklightLevelAsked {
    int level = 0;
    bool restoresOriginal = false;  // the level kept from before the program's first change
    bool givesDayLevelBack = false;  // the level the night took it from (Backlight by day)
};

// What putting a monitor's own level back came to.
enum class BacklightRestore : std::uint8_t { none, asked, done, notTaken };

struct BacklightMonitor {
    int index = 0;  // among its display's physical monitors
    BacklightStatus status = BacklightStatus::looking;
    int maximum = 0;  // its own, when known
    int level = 0;    // the last it reported, 0..maximum
    bool originalKept = false;  // Save.ini holds its level from before the program's first change
    std::optional<BacklightLevelAsked> wanted;  // the latest level asked and not yet sent
    BacklightRestore restore = BacklightRestore::none;
};

struct BacklightCallOnItsWay {
    int ticket = 0;  // 0: none
    BacklightCall call = BacklightCall::find;
    int monitor = 0;            // read and set
    BacklightLevelAsked asked;  // set
    std::uint64_t sentAt = 0;
    int attempt = 1;
};

struct BacklightDisplay {
    DisplayDevice device;
    std::string key;  // its stable key (displayKeyOf)
    // Of its search: looking, available (its monitors are found), noDdcCi or noAnswer.
    BacklightStatus status = BacklightStatus::looking;
    std::vector<BacklightMonitor> monitors;
    BacklightCallOnItsWay call;  // the platform runs a display's calls one after another
    std::optional<int> askedPercent;  // for its monitors not read yet
    bool restoreAsked = false;        // for its monitors not found yet
    std::size_t nextMonitor = 0;      // where the next turn starts, so every monitor gets one
    std::uint64_t lastChange = 0;     // Backlights::changes at its latest level asked or put back
};

// The schedule's night as it stands: how far it has taken the backlights, in
// thousandths of the way from each monitor's own level (0, the day) to the
// night's level (nightBacklightWholeWay), so every monitor moves the same
// share of its own way at each step of a fade.
inline constexpr int nightBacklightWholeWay = 1000;
struct NightBacklight {
    int percent = 0;  // the night's level
    int share = 0;    // 0..nightBacklightWholeWay
    friend bool operator==(const NightBacklight&, const NightBacklight&) = default;
};

// A monitor the night has taken, and the level it goes back to by day, in its
// own units. Kept apart from the displays, which a display change lists anew.
struct BacklightTakenByNight {
    std::string displayKey;
    int monitor = 0;
    int dayLevel = 0;
    std::optional<int> lastAsked;  // the night's last level for it, not asked again
};

struct Backlights {
    std::vector<BacklightDisplay> displays;
    int nextTicket = 1;
    bool readsEveryMonitor = true;  // off for a restore alone, which needs no reads
    // None: the schedule leaves the backlights alone (off, or a change by hand
    // since it last spoke). A monitor read meanwhile gets what it says.
    std::optional<NightBacklight> night;
    std::vector<BacklightTakenByNight> takenByNight;
    // Counts every level asked of a display or put back, whoever asked: a
    // display's lastChange tells whether anyone else has changed it since.
    std::uint64_t changes = 0;
};

// A level in per cent (0..100) in a monitor's units (0..maximum), rounded, and back.
int backlightUnits(int percent, int maximum);
int backlightPercent(int level, int maximum);
// A level read back within one step of the level set is the level set: some
// monitors round.
bool sameBacklightLevel(int shown, int sent);

// At start and after a display change: the displays as listed now, each
// searched for its monitors and every monitor read. What was known before
// goes, marks included: a monitor that did not answer is tried again. A level
// still to be put back is put back once the monitors are found again.
void lookForBacklights(Backlights& backlights);
// The platform's answers have come (Event::backlightAnswered).
void onBacklightsAnswered(Backlights& backlights);

// The user's level for a display, 0..100 %, for each of its monitors that
// answers; one not read yet gets it once it is. The latest asked wins. The
// first change of a monitor keeps its level from before in Save.ini, unless a
// level is kept there already (from a run that was killed).
void askBacklight(Backlights& backlights, const std::string& displayKey, int percent);
// Every monitor with a level kept in Save.ini gets it back; once the level
// read back shows it took it, the kept level is cleared. The night lets go of
// every monitor: a change by hand holds until the schedule speaks again.
void restoreBacklights(Backlights& backlights);

// The schedule's night at a step of its fade. Every monitor that answers goes
// the night's share of the way from its day level to the night's level; the
// first time the night takes a monitor its day level is the level it has then
// (or, when an earlier run's night took it and could not give it back, the
// level kept in Save.ini's [Backlight by day]), kept there until it is back.
// At share 0 every monitor taken gets its day level back. A monitor whose
// level would not change is not asked again; a monitor read later (after a
// display change) gets the same.
void showNightBacklight(Backlights& backlights, NightBacklight night);
// How far the night has taken the backlights: 0 when it leaves them alone.
int nightBacklightShare(const Backlights& backlights);
// The schedule is off: the backlights stay where they are, as the ramp does,
// and a monitor read from now on is asked nothing. The next night takes them
// from there; a change by hand lets go of them.
void leaveBacklightsAlone(Backlights& backlights);

// At the end of a run: levels being put back (Normal just before a close,
// --restore to a running program) are given at most this long to reach their
// monitors, with the window gone; nothing else is waited for, so a monitor
// that hangs holds the close no longer than this.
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

// For a command run without a window: every monitor of the displays connected
// now that has a level kept in Save.ini gets it back, waiting for them at most
// this long in all. What came of each such monitor (one whose display did not
// answer at all counts as its display's first).
struct BacklightRestored {
    std::string displayName;
    int monitor = 0;
    enum class Result : std::uint8_t { restored, notTaken, noAnswer } result = Result::noAnswer;
};
std::vector<BacklightRestored> restoreBacklightsNow(unsigned milliseconds);
