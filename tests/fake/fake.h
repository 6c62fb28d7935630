#pragma once
// A stand-in for the seam in the native test build. It records every call in
// order, keeps the state a real window, real displays and a real disk would
// keep, and serves answers that a test scripts beforehand.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ramp.h"
#include "engine/transform.h"
#include "platform/backlight.h"
#include "platform/display.h"
#include "platform/instance.h"
#include "platform/on_screen.h"
#include "platform/overlay.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/foreground.h"
#include "platform/toolkit.h"

struct MessageBoxCall {
    std::string text;
    MessageBoxKind kind;
    std::string title;
    bool instanceClaimHeld = false;  // the process held the one-instance claim while it showed
};

struct HotkeyRegistration {
    NativeHandle owner;
    int modifiers, key, id;  // id 0: the registration failed
};

struct ShortcutFile {
    std::string link, target, description;
};

// One physical monitor of a display as DDC/CI (or a laptop panel) answers for it.
struct FakeBacklight {
    int level = 50;
    int maximum = 100;
    unsigned latency = 0;      // fake-clock milliseconds each message to it takes
    bool reachable = true;     // false: no DDC/CI, every call answers unsupported
    bool answers = true;       // false: every call fails, after its latency, with no answer
    bool hangs = false;        // a call to it never ends, nor do its display's calls after it
    bool ignoresSets = false;  // takes a set and keeps its level (a picture mode locks it)
    int setsOffBy = 0;         // takes a set this far from the level handed over (some round)
    int dropsEvery = 0;        // N: every Nth message to it fails, after its latency, with no answer (a flaky link)
    int messages = 0;          // the messages it has had so far
};

// A message that reached a simulated monitor, in fake-clock time.
struct FakeBacklightCall {
    std::string display;  // its device name
    int monitor = -1;     // -1: the search of the display
    std::string what;     // "find", "get" or "set"
    int value = 0;        // set: the level handed over
    std::uint64_t start = 0, end = 0;  // end: backlightNever for one that hangs
};
inline constexpr std::uint64_t backlightNever = ~std::uint64_t{0};

// One display as the system would show it to the program.
struct FakeDisplay {
    std::string key;   // stable interface name
    std::string name;  // \\.\DISPLAYn; empty for the whole screen
    GammaRamp ramp{};  // what it shows now
    bool connected = true;          // enumerated, and reachable by its name
    bool keepsEightBits = false;    // stores the high byte of each entry, as most hardware does
    bool opens = true;              // a device context can be had
    bool reads = true;              // its ramp can be read
    bool refusesAll = false;        // keeps its ramp at every write
    bool refusesOutsideBand = false;  // Windows' rule: high byte within 128 of the index
    bool refusesSilently = false;   // a refusal still answers TRUE
    std::vector<GammaRamp> writes;  // every ramp handed to it, taken or not
    ScreenRect area{0, 0, 1920, 1080};  // where it lies on the virtual screen
    std::string monitorName = "Generic PnP Monitor";
    std::vector<FakeBacklight> backlights;  // its physical monitors; none: nothing to reach
};

// An overlay window as the program left it.
struct FakeOverlay {
    ScreenRect area;
    std::uint8_t alpha = 0;
};

// The level panel as the program left it.
struct FakeLevelPanel {
    bool shown = false;
    ScreenRect monitor;
    std::string text;
    int bar = noBar;
    int drawn = 0;  // times shown or drawn again
};

struct RunningTimer {
    unsigned interval;
    std::uint64_t due;
};

// A time zone as Windows describes one: a standard offset and, optionally,
// daylight saving from the last Sunday of one month to the last Sunday of
// another, switching at a local hour (standard time at the start, daylight
// time at the end).
struct FakeTimeZone {
    int standardOffsetMinutes = 8 * 60;  // local = UTC + offset
    bool daylightSaving = false;
    int daylightStartMonth = 3, daylightStartHour = 2;  // last Sunday, local standard time
    int daylightEndMonth = 10, daylightEndHour = 3;     // last Sunday, local daylight time
};
FakeTimeZone chinaStandardTime();
FakeTimeZone centralEuropeanTime();  // as Europe/Berlin since 1996

// The settings dialog as the toolkit would hold it.
struct FakeDialog {
    bool shown = false;
    std::array<std::string, dialogControlCount> texts{};
    std::array<bool, dialogControlCount> checked{};
    std::array<bool, dialogControlCount> enabled{};
    std::array<bool, dialogControlCount> thumbHidden{};  // a slider's
    std::array<std::vector<std::string>, dialogControlCount> entries{};  // a list's
    std::array<int, dialogControlCount> chosen{};                        // a list's chosen entry, -1 for none
    std::array<KeyCombination, dialogControlCount> keys{};               // a key box's
    std::optional<DialogControl> focus;
    int opened = 0;
};

struct FakePlatform {
    // Every seam call, in order, as "name" or "name(args)".
    std::vector<std::string> log;

    // Displays: what the enumeration finds, and the desktop's own context.
    std::vector<FakeDisplay> displays;
    FakeDisplay wholeScreen;
    int contextsHeld = 0;
    std::map<std::uintptr_t, std::string> openContexts;  // by the context handed out: the display's name
    std::uintptr_t nextContextId = 1;
    FakeDisplay& display(std::size_t index = 0) { return displays.at(index); }
    // The overlays shown, in the order they were laid.
    std::vector<FakeOverlay> overlays;
    // Where the mouse pointer is, the level panel, and the monitors' numbers shown.
    ScreenPoint pointer;
    FakeLevelPanel levelPanel;
    std::vector<MonitorIdentity> identities;

    // The main window and its controls, as the toolkit would hold them.
    bool mainWindowExists = false;
    std::array<std::string, controlCount> texts{};
    std::array<int, controlCount> sliderPositions{};
    std::array<Colorref, controlCount> textColors{};
    std::array<bool, controlCount> checked{};
    bool visible = false;
    WindowState windowState = WindowState::normal;
    std::string title;
    std::vector<std::uint8_t> icon{0, 0, 1, 0, 1, 0};  // some ICO bytes
    bool trayIconPresent = false;
    std::vector<std::uint8_t> trayIcon;
    std::string trayTip;
    std::vector<MessageBoxCall> messageBoxes;
    std::function<void(const MessageBoxCall&)> whileMessageBoxShows;  // the user's view of a modal box
    int menuPopups = 0;
    std::function<void()> whileMenuShows;  // what arrives while the popup menu's loop runs
    int broughtToFront = 0;
    FakeDialog dialog;
    std::vector<std::string> systemMenuItems;  // their texts, in the menu's order

    // The window in front and the programs windows belong to, as the system
    // would tell them; whether the program follows the window in front.
    ForegroundWindow foreground;
    std::map<NativeHandle, std::string> windowPrograms;  // a window with none: its program cannot be read
    bool followingForeground = false;

    // Time and the main window's timers.
    std::uint64_t now = 1'000'000;
    std::map<int, RunningTimer> timers;
    int timersStarted = 0;
    // The wall clock (UTC ms) runs with the monotonic one; a test may also set it.
    std::int64_t utcNow = 1'718'000'000'000;  // 2024-06-10 06:13:20 UTC
    FakeTimeZone timeZone;

    // Settings file: a fresh temporary folder per test stands for the executable's.
    std::string runDirectory;

    // The local application-data folder and the files in it, in memory.
    std::string localData = "C:\\Users\\someone\\AppData\\Local";  // empty: there is none
    std::map<std::string, std::vector<std::uint8_t>> files;
    bool filesWritable = true;
    std::map<std::string, int> failingReads;  // a file there that this many reads cannot read
    std::vector<std::string> folders;  // paths a folder stands at: not read, not replaced, not removed

    std::vector<std::string> notices;  // the log of notes

    // Desktop integration.
    std::vector<int> keysHeldElsewhere;  // hotkey registrations of these keys fail
    std::vector<HotkeyRegistration> hotkeys;
    int nextHotkeyId = 11;
    bool autoStartSucceeds = true;
    std::vector<std::pair<std::string, std::string>> autoStartEntries;  // name, executable
    std::string executablePath = "D:\\Tools\\renamed brightness.exe";
    std::string desktopPath = "C:\\Users\\someone\\Desktop";
    std::vector<ShortcutFile> shortcuts;

    // Backlights: every message that reached a simulated monitor, in the order
    // they started; answers on their way (delivered when the clock passes their
    // time) and come; per display key, when its next call may start; per
    // monitor, when the 50 ms after a set are over.
    std::vector<FakeBacklightCall> backlightCalls;
    std::vector<std::pair<std::uint64_t, BacklightAnswer>> backlightAnswersOnTheirWay;
    std::vector<BacklightAnswer> backlightAnswersCome;
    std::map<std::string, std::uint64_t> backlightDisplayFreeAt;
    std::map<std::pair<std::string, int>, std::uint64_t> backlightQuietUntil;

    // Other instances and crashes.
    bool anotherInstanceRunning = false;          // and answers the request to come forward
    InstanceClaim instanceClaim = InstanceClaim::ours;  // what claiming finds otherwise
    // This process claimed the instance (or opened another copy's claim, as the
    // real one keeps its handle whatever it found) and has not let go.
    bool instanceClaimHeld = false;
    bool crashHandlerInstalled = false;
    std::vector<std::pair<DisplayContext, GammaRamp>> rampsKeptForCrash;

    // The program's run.
    std::function<void()> userSession;  // what the user does while the message loop runs
    int exitCode = -1;

    // The command line: what the process was started with, where it prints,
    // and the running program it hands commands to.
    std::vector<std::string> arguments;
    bool startedFromConsole = false;  // a console or handles to print to
    std::string consoleOutput, consoleErrors;
    bool consoleReleased = false;
    // The running program's answer to each record handed to it; nothing: no answer.
    std::function<std::optional<std::vector<std::uint8_t>>(const std::vector<std::uint8_t>&)> runningProgramAnswers;
    std::vector<std::vector<std::uint8_t>> handedOver;  // every record sent to a running program
    // In the running program: the record being received, and the answers sent back.
    std::optional<std::vector<std::uint8_t>> receiving;
    std::vector<std::vector<std::uint8_t>> replies;
};

extern FakePlatform fake;

// A fresh fake and a fresh program: one display with an identity-like ramp, no
// window, empty log, the program's state as at the start of a run.
void resetFake();

// The next run of the program after this one ended (closed or killed): the
// displays, the files and the clock stay as they are, all else starts afresh.
void resetProgramForNextRun();

// Names of the calls in the log, without arguments.
std::vector<std::string> loggedCallNames();
// The log entries whose name is one of the given ones, in order.
std::vector<std::string> loggedCalls(const std::vector<std::string>& names);
// How many log entries have this name.
int loggedCount(const std::string& name);

// Builds the window from the layout as the real toolkit does, without running
// the created handler: for tests of single handlers.
void fakeWindowFromLayout();

// What a user does, delivered the way the toolkit delivers it.
void userMovesSlider(Control slider, int position);  // raises positionChanged when it moved
void userClicks(Control control);                    // a checkbox changes its tick first
void userChoosesMenuItem(MenuItem item);
void userMinimisesWindow();
void trayNotifies(TrayGesture gesture);
void hotkeyArrives(int id);
// A key combination pressed anywhere: delivered only if it was registered.
void userPressesHotkey(int modifiers, int key);

// Another start hands this record to the running program, as the toolkit
// delivers it; the answer sent back, if any.
std::optional<std::vector<std::uint8_t>> commandArrives(const std::vector<std::uint8_t>& record);

// Time passes; every timer that falls due meanwhile raises its event, and every
// backlight answer that comes raises backlightAnswered, in order.
void advanceClock(std::uint64_t milliseconds);
// The wall clock at a local time of the fake's time zone (the first one, where it shows twice).
void setLocalTime(const LocalTime& local);
// The machine slept: the wall clock moved on, no timer fired; nothing is reported.
void sleepFor(std::int64_t milliseconds);

// What a user does in the settings dialog and the system menu.
void userChoosesSystemMenuItem(SystemMenuItem item);
void userTypesInDialog(DialogControl box, const std::string& text);
void userPressesKeyInDialog(DialogControl box, const KeyCombination& combination);  // what a key box then holds
void userClicksInDialog(DialogControl control);  // a checkbox changes its tick first; a disabled control takes no click
void userMovesDialogSlider(DialogControl slider, int position);  // raises positionChanged when it moved
// Another entry of a list chosen: raises choiceChanged when it is another.
void userChoosesInDialog(DialogControl list, int entry);
// Another window in front, or the one in front changed (moved, minimised,
// restored): reported as the system's window events would, while the
// program follows the window in front.
void windowInFront(const ForegroundWindow& window, const std::string& program = "");
// A second monitor, as Windows would name it, right of the first and showing
// this ramp; not yet among the fake's displays.
FakeDisplay secondDisplay(const GammaRamp& ramp);
// Another program puts its own ramp on a display.
void otherProgramWrites(FakeDisplay& display, const GammaRamp& ramp);
// An unhandled exception reaches the top of the program: the crash handler
// writes the ramps kept for it, if it was installed.
void crashProgram();

// Ramps for tests: 257 * i per row, and a gamma curve.
GammaRamp identityRamp();
GammaRamp gammaRamp(double gamma);
// What the first display's ramp becomes under these offsets, from its original.
GammaRamp rampForOffsets(int red, int green, int blue);

// The simulated monitors' messages to one display's monitor, in order.
std::vector<FakeBacklightCall> backlightCallsTo(const std::string& displayName, int monitor);
// When the next backlight answer comes, if one is on its way; and the delivery
// of those due by now (advanceClock's part).
std::optional<std::uint64_t> nextBacklightAnswerDue();
void deliverBacklightAnswersDue();

// The file the program keeps the displays' originals in.
std::string recordFilePath();

// Channel offsets as gtest shows them in a failure.
inline void PrintTo(const ChannelOffsets& offsets, std::ostream* out) {
    *out << "(" << offsets.red << ", " << offsets.green << ", " << offsets.blue << ")";
}
