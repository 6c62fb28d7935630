#pragma once
// Every display the program adjusts: one record per display, each with its own
// original ramp and a device context kept open for the run. The display set
// owns every read and write; the record (recovery.h) and the keeper (keeper.h)
// decide from what it hands them.
#include <string>
#include <vector>

#include "engine/colour_temperature.h"
#include "engine/keeper.h"
#include "engine/per_display.h"
#include "engine/ramp.h"
#include "engine/recovery.h"
#include "engine/transform.h"
#include "platform/display.h"

struct Display {
    std::string key;      // stable across boots and plug events; empty for the whole screen
    std::string name;     // its device name at the last enumeration; empty for the whole screen
    bool primary = false;  // the one the whole screen's context reaches
    std::string monitorName;  // the monitor as Windows names it, at the last enumeration
    ScreenRect area;          // its monitor's place at the last enumeration
    DisplayContext context = nullptr;  // open while it is present: a crash must not have to make one
    GammaRamp original{};  // its own ramp, from before the program changed it
    GammaRamp target{};    // what the current offsets ask of it
    GammaRamp shown{};     // what it took at the last write, or kept when it refused
    bool usable = false;   // its own ramp was read: only then is it ever written
    bool present = false;  // in the last enumeration
    bool settled = true;   // the target has been tried since it last changed
    bool refused = false;  // that try was refused, also inside the accepted band
    bool bandOnly = false;  // refuses ramps outside the band: they go there directly
    bool everAdjusted = false;  // may show a ramp of the program's own: written one, or found one
    // Paused (pause/): it shows its own ramp, or whatever a game put there,
    // and is not written until the pause ends; its target still follows.
    bool paused = false;
    // Paused while nothing could be written (a locked session): its own ramp
    // is still owed and comes when writing can (showOwnRamp).
    bool ownRampOwed = false;
};

struct DisplaySet {
    std::vector<Display> displays;
    bool wholeScreenOnly = false;  // no display could be enumerated and read: the whole screen stands in
    ChannelOffsets offsets;        // asked of every display
    // Every display is warmed to it after its offsets (6500 K: not at all).
    // Set here, it is taken by the next write (applyOffsets); see applyColourTemperature.
    int colourTemperature = neutralColourTemperature;
    std::string recordPath;        // where the originals are kept for after a kill; empty: nowhere
    bool recordCurrent = false;    // the record on disk holds every original of this run
    bool recordHeldElsewhere = false;  // it could not be read at start: left as it is for the run
    bool recordNotStored = false;  // a store did not reach the disk (a folder in its way, no right to write)
    bool unreadTried = false;  // the displays not read yet were tried in this event: no more until the next
    std::vector<RecordedDisplay> carried;  // recorded originals of displays not usable now
    std::vector<PerDisplaySettings> perDisplay;  // each display's own, by key, also of displays away
    KeeperState keeper;
};

// Finds the displays and reads each one's own ramp. Displays that share a
// device (mirrored) are one. When none can be enumerated and read, the whole
// screen stands in for them all.
void captureDisplays(DisplaySet& set);

// Every usable display gets the same offsets, each computed from its own
// original, and every write is checked. Nothing is written while the session
// is paused; the keeper catches up when it resumes. A display not read yet is
// tried first (see readDisplaysNotReadYet).
void applyOffsets(DisplaySet& set, ChannelOffsets offsets);
// Every usable display warmed to the colour temperature (K) after the offsets
// it has, written and checked as applyOffsets does.
void applyColourTemperature(DisplaySet& set, int kelvin);

// A display whose own ramp could not be read (at start, or when it came: the
// driver not ready at logon, a busy machine) is read again at the next display
// change, resume, unlock and adjustment; no timer of its own, and at most one
// try per event. Until then it is never written. Once read it is judged as a
// display that comes: the program's adjustment of a display that went away is
// that display, a leftover of a killed run on record gets its original back
// at once, anything else is its own ramp; then it gets the current adjustment.
void readDisplaysNotReadYet(DisplaySet& set);
// A new event begins: the displays not read yet may be tried again.
void allowAnotherRead(DisplaySet& set);

// Whether an adjustment is in effect: some display is asked for a ramp other
// than its own.
bool isAdjusted(const DisplaySet& set);

// Close: each display present that the run adjusted gets its own ramp back;
// one it never adjusted keeps whatever another program put there. The record
// then keeps only what could not be restored, and goes when that is nothing.
void restoreDisplays(DisplaySet& set);

// Enumerates again: a new display's current ramp is its original and it gets
// the current adjustment, unless it shows the program's own adjustment of a
// display that went away or of one on record (the same device under a new
// key): then it takes that original. A display that went away keeps its
// original; one present that was not read yet is tried again.
void refreshDisplays(DisplaySet& set);

// Reads what the display shows now; false when it cannot be read.
bool readDisplay(Display& display, GammaRamp& ramp);

enum class WriteOutcome { taken, takenInBand, refused };
// Writes the display's target and reads it back. When it was refused (FALSE,
// or a read-back that differs) outside the band Windows accepts, its band form
// is written instead and checked again: the offsets' ramp moved into the band,
// warmed no further than the band allows (warmedRampWithinBand), made afresh
// from the display's own ramp. If that is refused too, the display is left as
// it was. Never more than that. A display that has taken a band form gets the
// band form of a later target outside the band directly. A display that
// cannot be read back is taken at its word.
WriteOutcome writeTarget(DisplaySet& set, Display& display);

// What a crash writes back, kept ready: the originals of the displays present
// that this run adjusted, through their open contexts.
void keepOriginalsForCrash(const DisplaySet& set);

// Each display's own settings (engine/per_display.h). A display left alone is
// never written on any path: no adjustment, re-apply, restore at close or in
// a crash, nor a leftover's original at start. It keeps no entry of this run
// in the record; an entry an earlier run left for it stays there, judged
// when the display is taken back. Its target is its own ramp: nothing is asked of it.
bool isLeftAlone(const DisplaySet& set, const Display& display);
// Present, read, not left alone and not paused: a display the program writes.
bool isWritten(const DisplaySet& set, const Display& display);
// A paused display gets its own ramp, written only while it still shows the
// program's (whoever put another there keeps it, also at close and in a crash).
// Nothing is written while the session is paused: it is owed until then.
void showOwnRamp(DisplaySet& set, Display& display);

// The displays connected now, in the order of their numbers 1..n (what
// --status, the commands and the settings dialog call them): the order Windows
// listed them at start, a display that came later after those; one that went
// away and came back keeps its place.
std::vector<const Display*> numberedDisplays(const DisplaySet& set);

// Each display whose target is not what it was last given (the display's own
// settings read at start: at Normal, a correction alone) gets it now, one
// write each, recorded first as every changed display is; the others are not
// written.
void showChangedTargets(DisplaySet& set);
// A display's brightness correction (-50..+50), shown at once: the displays
// whose target it changes are written, one write each.
void setDisplayCorrection(DisplaySet& set, const std::string& key, int correction);
// Leaves a display alone, or takes it back. Left alone, a display this run
// adjusted first gets its own ramp back (checked, as every write), its entry
// leaves the record, and from then on it is not written. Taken back, its ramp
// is read afresh and judged as a display that comes (a leftover on record gets
// its original back), then it gets the adjustment every display has. False
// when the display did not take its own ramp back: the record keeps its
// original, for the start that takes it back.
bool setDisplayLeftAlone(DisplaySet& set, const std::string& key, bool leftAlone);

// Where the monitors of the displays left alone lie, for good or for a
// pause: no overlay goes there.
std::vector<ScreenRect> leftAloneAreas(const DisplaySet& set);
