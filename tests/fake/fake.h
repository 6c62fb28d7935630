#pragma once
// A stand-in for the seam in the native test build. It records every call in
// order, keeps the state a real window would keep, and serves answers that a
// test scripts beforehand.
#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/transform.h"
#include "platform/toolkit.h"

struct MessageBoxCall {
    std::string text;
    MessageBoxKind kind;
    std::string title;
};

struct HotkeyRegistration {
    NativeHandle owner;
    int modifiers, key, id;  // id 0: the registration failed
};

struct ShortcutFile {
    std::string link, target, description;
};

struct FakePlatform {
    // Every seam call, in order, as "name" or "name(args)".
    std::vector<std::string> log;

    // Display.
    bool screenContextAvailable = true;
    bool rampReadSucceeds = true;
    bool rampWriteSucceeds = true;
    std::vector<std::uint16_t> displayRamp;               // what the display uses now
    std::vector<std::vector<std::uint16_t>> rampWrites;  // every ramp handed to the display
    int screenContextsHeld = 0;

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

    // Settings file: a fresh temporary folder per test stands for the executable's.
    std::string runDirectory;

    // Desktop integration.
    std::vector<int> keysHeldElsewhere;  // hotkey registrations of these keys fail
    std::vector<HotkeyRegistration> hotkeys;
    int nextHotkeyId = 11;
    bool autoStartSucceeds = true;
    std::vector<std::pair<std::string, std::string>> autoStartEntries;  // name, executable
    std::string executablePath = "D:\\Tools\\renamed brightness.exe";
    std::string desktopPath = "C:\\Users\\someone\\Desktop";
    std::vector<ShortcutFile> shortcuts;

    // The program's run.
    std::function<void()> userSession;  // what the user does while the message loop runs
    void (*programEndRoutine)() = nullptr;
    int exitCode = -1;
};

extern FakePlatform fake;

// A fresh fake and a fresh program: identity-like display ramp, no window,
// empty log, the program's state as at the start of a run.
void resetFake();

// Names of the calls in the log, without arguments.
std::vector<std::string> loggedCallNames();
// The log entries whose name is one of the given ones, in order.
std::vector<std::string> loggedCalls(const std::vector<std::string>& names);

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

// The ramp the engine computes from the captured one for these channel offsets.
std::vector<std::uint16_t> rampForOffsets(int red, int green, int blue);

// Channel offsets as gtest shows them in a failure.
inline void PrintTo(const ChannelOffsets& offsets, std::ostream* out) {
    *out << "(" << offsets.red << ", " << offsets.green << ", " << offsets.blue << ")";
}
