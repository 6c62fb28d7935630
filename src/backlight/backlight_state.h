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

// It answered last time it was asked: it takes calls.
inline bool answers(const BacklightMonitor& monitor) {
    return monitor.status == BacklightStatus::available || monitor.status == BacklightStatus::ignoresValue;
}
