#pragma once
// What the program knows of the monitors' own backlight, per physical monitor
// of each display: whether it answers, its range and level, the level on its
// way to it, and the night's hold on it. Plain data; backlight/backlights.h
// acts on it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/backlight.h"
#include "platform/display.h"

// A monitor whose calls have failed or gone unanswered for this long is marked
// as not answering. DDC/CI links drop messages now and then, some often, so a
// failed call is asked again (the platform keeps 50 ms between them) until
// this time is up; a DDC/CI call takes up to a few hundred milliseconds, a
// slow monitor a second or two. A call that hangs is judged whenever the
// backlight is used or looked at: no timer runs for it.
inline constexpr unsigned backlightAnswerMilliseconds = 5000;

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
    // Its level was read just now, for the change waiting: a level kept from
    // before that change is taken from this read, not from one hours old.
    bool levelJustRead = false;
    bool readFirst = false;  // the night waits for such a read before it takes the monitor
    std::optional<BacklightLevelAsked> wanted;  // the latest level asked and not yet sent
    BacklightRestore restore = BacklightRestore::none;
};

struct BacklightCallOnItsWay {
    int ticket = 0;  // 0: none
    BacklightCall call = BacklightCall::find;
    int monitor = 0;            // read and set
    BacklightLevelAsked asked;  // set, and the read that checks a set
    bool readsBack = false;     // a read checking a set the monitor took: its read-back failed
    int sent = 0;               // the level that set handed over
    std::uint64_t sentAt = 0;
    std::uint64_t firstSentAt = 0;  // of the first try: a call that keeps failing is tried again until its time is up
};

// A level asked of a monitor that a display change came between: asked
// again of the same monitor once its display's monitors are found again.
struct BacklightLevelCarried {
    int monitor = 0;
    BacklightLevelAsked asked;
    BacklightRestore restore = BacklightRestore::none;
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
    std::vector<BacklightLevelCarried> carried;  // for its monitors not found yet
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
    // In the night's period: a monitor it has not taken is taken. On the way
    // back to day one is left where it stands (set by hand in the night, say).
    bool takesMonitors = true;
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

// A monitor's level from before the program's first change of it, held for
// the run whatever Save.ini took: Normal and --restore put it back even when
// the file could not be written.
struct BacklightOriginal {
    std::string displayKey;
    int monitor = 0;
    int level = 0;
    bool written = false;  // Save.ini holds it
};

// A level asked of a display while its monitors were looked for, which none
// of them took: the one who asked was told it would be set.
struct BacklightAskNotKept {
    std::string displayKey;
    std::string displayName;  // its device name then
    int percent = 0;
    BacklightStatus why = BacklightStatus::noAnswer;  // noDdcCi or noAnswer
};

struct Backlights {
    std::vector<BacklightDisplay> displays;
    // Something of this run uses the backlights, so their monitors are looked
    // for. Until then the displays are only listed: no call reaches a monitor
    // and no worker runs for one (each costs about a megabyte under Wine).
    bool inUse = false;
    int nextTicket = 1;
    bool readsEveryMonitor = true;  // off for a restore alone, which reads only the monitors it puts back
    // None: the schedule leaves the backlights alone (off, or a change by hand
    // since it last spoke). A monitor read meanwhile gets what it says.
    std::optional<NightBacklight> night;
    std::vector<BacklightTakenByNight> takenByNight;
    // Displays set by hand in the schedule's period: the night lets go of
    // their monitors until the period changes.
    std::vector<std::string> heldByHand;
    std::vector<BacklightOriginal> originals;
    bool originalUnwritten = false;  // a level from before a first change could not be written to Save.ini
    bool originalNoticeShown = false;
    std::vector<BacklightAskNotKept> asksNotKept;  // to be said, once each
    // Counts every level asked of a display or put back, whoever asked: a
    // display's lastChange tells whether anyone else has changed it since.
    std::uint64_t changes = 0;
};

// It answered last time it was asked: it takes calls.
inline bool answers(const BacklightMonitor& monitor) {
    return monitor.status == BacklightStatus::available || monitor.status == BacklightStatus::ignoresValue;
}
