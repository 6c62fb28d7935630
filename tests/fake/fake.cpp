/*
 * Implements the program's toolkit and desktop-integration seam against the single global
 * FakePlatform, so no real window or desktop is touched. Each setter appends a "name(args)" entry
 * to fake.log and updates the matching field, and each getter reads that field back. The user*
 * helpers change state first and then raise the event the toolkit would raise, so handlers read
 * the new state. resetFake starts each test with a fresh temporary folder and one display, and
 * resetProgramForNextRun keeps the disk, displays and clock between runs.
 */
#include "tests/fake/fake.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "engine/ramp.h"
#include "engine/transform.h"
#include "platform/system.h"
#include "platform/toolkit.h"
#include "shell/event_queue.h"
#include "shell/layout.h"
#include "shell/program_state.h"

// The one instance that every seam function and test reads and writes; resetFake and
// resetProgramForNextRun replace it whole.
FakePlatform fake;

namespace {
// The last test's temporary folder goes when the test program ends.
struct RemoveRunDirectoryAtExit {
    // Runs when static objects are destroyed at process end, so the last test's folder is removed
    // even if no later reset comes.
    ~RemoveRunDirectoryAtExit() {
        if (!fake.runDirectory.empty()) std::filesystem::remove_all(fake.runDirectory);
    }
} removeRunDirectoryAtExit;
}  // namespace

namespace {

int index(Control control) {
    return indexOf(control);
}

std::string name(Control control) {
    return std::string(nameOf(control));
}

}  // namespace

// Callers format the entry themselves; loggedCallNames later takes the text before the first '('
// as the call's name.
void record(const std::string& entry) {
    fake.log.push_back(entry);
}

namespace {

void removeRunDirectory() {
    if (!fake.runDirectory.empty()) std::filesystem::remove_all(fake.runDirectory);
}

}  // namespace

// Removes the previous folder before fake is replaced, because the assignment below clears the
// runDirectory that names it.
void resetFake() {
    removeRunDirectory();
    // The last test's folder goes when the process ends, so runs leave nothing behind.
    static const bool removedAtExit = std::atexit(removeRunDirectory) == 0;
    (void)removedAtExit;
    static int resets = 0;
    // The process id keeps parallel test processes apart, and the counter keeps successive tests
    // apart: the third reset in process 4321 gets "brightness-unit-4321-3".
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("brightness-unit-" + std::to_string(getpid()) + "-" + std::to_string(++resets));
    std::filesystem::create_directories(folder);
    fake = FakePlatform{};
    resetProgramState();
    // Set after the assignment above, which would otherwise clear it.
    fake.runDirectory = folder.string();
    FakeDisplay primary;
    primary.key = "\\\\?\\DISPLAY#Default_Monitor#0000&0000#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
    primary.name = "\\\\.\\DISPLAY1";
    primary.ramp = identityRamp();
    fake.displays.push_back(primary);
    fake.wholeScreen.ramp = identityRamp();
}

// Only the fields copied here survive; the log, window, timers, hotkeys, tray, dialog and
// backlight traffic all start empty, as in a fresh process.
void resetProgramForNextRun() {
    FakePlatform next;
    next.displays = fake.displays;
    next.wholeScreen = fake.wholeScreen;
    next.now = fake.now;
    next.utcNow = fake.utcNow;
    next.timeZone = fake.timeZone;
    next.runDirectory = fake.runDirectory;
    next.localData = fake.localData;
    next.files = fake.files;
    next.filesWritable = fake.filesWritable;
    next.failingReads = fake.failingReads;
    next.folders = fake.folders;
    fake = std::move(next);
    resetProgramState();
}

// find returns npos when there is no '(', so substr keeps the whole entry: "popupMenu" stays as it
// is, and "setVisible(shown)" becomes "setVisible".
std::vector<std::string> loggedCallNames() {
    std::vector<std::string> names;
    for (const std::string& entry : fake.log) names.push_back(entry.substr(0, entry.find('(')));
    return names;
}

// Matches whole names only, so "setChecked" does not match "setCheckedX", and the entries keep
// their log order.
std::vector<std::string> loggedCalls(const std::vector<std::string>& names) {
    std::vector<std::string> calls;
    for (const std::string& entry : fake.log) {
        if (std::find(names.begin(), names.end(), entry.substr(0, entry.find('('))) != names.end())
            calls.push_back(entry);
    }
    return calls;
}

int loggedCount(const std::string& name) {
    std::vector<std::string> names = loggedCallNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// Shows nothing and raises no event; every checkbox starts clear, whatever the layout says.
void fakeWindowFromLayout() {
    fake.mainWindowExists = true;
    fake.title = mainWindowLayout.window.title;
    for (const ControlLayout& layout : mainWindowLayout.controls) {
        fake.texts[index(layout.control)] = layout.text;
        fake.textColors[index(layout.control)] = layout.textColor;
        fake.sliderPositions[index(layout.control)] = layout.slider.position;
        fake.checked[index(layout.control)] = false;
    }
}

// Clamps first, then compares: with a 0..100 range, a move to 150 becomes 100, and if the slider
// already stands at 100 no event is raised.
void userMovesSlider(Control slider, int position) {
    const SliderSettings& range = layoutOf(slider).slider;
    position = std::clamp(position, range.minimum, range.maximum);
    int& current = fake.sliderPositions[index(slider)];
    if (current == position) return;
    current = position;
    raiseEvent(sourceOf(slider), Event::positionChanged);
}

// The tick flips before the click event, so a handler that calls getChecked sees the new state.
void userClicks(Control control) {
    if (layoutOf(control).kind == ControlKind::checkbox) fake.checked[index(control)] = !fake.checked[index(control)];
    raiseEvent(sourceOf(control), Event::click);
}

void userChoosesMenuItem(MenuItem item) {
    raiseEvent(sourceOf(item), Event::click);
}

// The state changes before placementChanged, so the handler's getWindowState reads minimised.
void userMinimisesWindow() {
    fake.windowState = WindowState::minimised;
    raiseEvent(mainWindowSource, Event::placementChanged);
}

void trayNotifies(TrayGesture gesture) {
    raiseEvent(mainWindowSource, Event::trayNotification, static_cast<int>(gesture));
}

void hotkeyArrives(int id) {
    raiseEvent(sourceOf(Control::hotkeyReceiver), Event::hotkey, id);
}

// A registration stored with id 0 failed and never delivers; two live registrations of the same
// combination would both fire.
void userPressesHotkey(int modifiers, int key) {
    for (const HotkeyRegistration& hotkey : fake.hotkeys) {
        if (hotkey.id != 0 && hotkey.modifiers == modifiers && hotkey.key == key) hotkeyArrives(hotkey.id);
    }
}

// Toolkit.

int getSliderPosition(Control slider) {
    return fake.sliderPositions[index(slider)];
}

void setSliderPosition(Control slider, int position) {
    // Logs the requested position, while the stored one is clamped, so a test can see what the
    // program asked for.
    record("setSliderPosition(" + name(slider) + "," + std::to_string(position) + ")");
    // A trackbar keeps its position within its range.
    const SliderSettings& range = layoutOf(slider).slider;
    fake.sliderPositions[index(slider)] = std::clamp(position, range.minimum, range.maximum);
}

void setCaption(Control groupBox, const std::string& text) {
    record("setCaption(" + name(groupBox) + "," + text + ")");
    fake.texts[index(groupBox)] = text;
}

void setTextColor(Control label, Colorref color) {
    record("setTextColor(" + name(label) + "," + std::to_string(color) + ")");
    fake.textColors[index(label)] = color;
}

void setEditText(Control editBox, const std::string& text) {
    record("setEditText(" + name(editBox) + "," + text + ")");
    fake.texts[index(editBox)] = text;
}

bool getChecked(Control checkbox) {
    return fake.checked[index(checkbox)];
}

void setChecked(Control checkbox, bool checked) {
    record("setChecked(" + name(checkbox) + "," + (checked ? "ticked" : "clear") + ")");
    fake.checked[index(checkbox)] = checked;
}

bool getVisible() {
    return fake.visible;
}

void setVisible(bool visible) {
    record(std::string("setVisible(") + (visible ? "shown" : "hidden") + ")");
    fake.visible = visible;
}

WindowState getWindowState() {
    return fake.windowState;
}

void setWindowState(WindowState state) {
    record(std::string("setWindowState(") + (state == WindowState::minimised ? "minimised" : "normal") + ")");
    fake.windowState = state;
}

std::string getTitle() {
    return fake.title;
}

std::vector<std::uint8_t> getIcon() {
    return fake.icon;
}

// Fixed values, with 0x2000 plus the control's index for each control, so every control's handle
// differs from the window's and from the others'.
NativeHandle nativeHandle() {
    return 0x1000;
}

NativeHandle nativeHandle(Control control) {
    return 0x2000 + static_cast<NativeHandle>(index(control));
}

// whileMenuShows runs inside this call, as events arrive inside a modal menu loop before it
// returns.
void popupMenu() {
    record("popupMenu");
    ++fake.menuPopups;
    if (fake.whileMenuShows) fake.whileMenuShows();
}

void messageBox(const std::string& text, MessageBoxKind kind, const std::string& title) {
    // The kind's enum value indexes these names.
    const char* kinds[] = {"information", "warning", "error"};
    record("messageBox(" + title + "," + kinds[static_cast<int>(kind)] + ")");
    // Records whether the one-instance claim was held while the box showed; the callback then sees
    // the box already in the list.
    fake.messageBoxes.push_back({text, kind, title, fake.instanceClaimHeld});
    if (fake.whileMessageBoxShows) fake.whileMessageBoxShows(fake.messageBoxes.back());
}

void setTrayIcon(const std::vector<std::uint8_t>& icon, const std::string& tip) {
    record("setTrayIcon(" + tip + ")");
    fake.trayIconPresent = true;
    fake.trayIcon = icon;
    fake.trayTip = tip;
}

void removeTrayIcon() {
    record("removeTrayIcon");
    fake.trayIconPresent = false;
}

void bringToFront() {
    record("bringToFront");
    ++fake.broughtToFront;
}

// mainWindowLayout fills the controls, and then the title is taken from the layout passed in.
void loadMainWindow(const WindowLayout& layout, EventSink sink) {
    record("loadMainWindow");
    fakeWindowFromLayout();
    fake.title = layout.window.title;
    // created comes while the window is still invisible, and visible is set before
    // firstFrameShown; the events go straight to the sink, not through the queue.
    sink(mainWindowSource, Event::created, 0);
    fake.visible = true;
    // The real window posts this to itself once drawn; nothing comes between here.
    sink(mainWindowSource, Event::firstFrameShown, 0);
    // Nor between the first frame's work and the queue's first idle moment.
    sink(mainWindowSource, Event::waitsForInput, 0);
}

// The scripted session stands in for the loop, and its return ends the loop.
void runMessageLoop() {
    record("runMessageLoop");
    if (fake.userSession) fake.userSession();
}

// Stores the code only; the test process keeps running.
void exitProgram(int code) {
    record("exitProgram(" + std::to_string(code) + ")");
    fake.exitCode = code;
}

void destroyMainWindow() {
    record("destroyMainWindow");
    // A second call only logs; beingDestroyed is raised while mainWindowExists is still true.
    if (!fake.mainWindowExists) return;
    raiseEvent(mainWindowSource, Event::beingDestroyed);
    fake.mainWindowExists = false;
    fake.trayIconPresent = false;  // the real toolkit takes the icon away with the window
}

// Desktop integration.

int registerHotkey(NativeHandle owner, int modifiers, int virtualKey) {
    record("registerHotkey(" + std::to_string(owner) + "," + std::to_string(modifiers) + "," +
           std::to_string(virtualKey) + ")");
    bool heldElsewhere = std::find(fake.keysHeldElsewhere.begin(), fake.keysHeldElsewhere.end(), virtualKey) !=
                         fake.keysHeldElsewhere.end();
    // Every call uses an id, even a failed one: with ids starting at 11, if the key of the second
    // call is held elsewhere, that call returns 0 and the third call gets 13.
    int id = fake.nextHotkeyId++;
    fake.hotkeys.push_back({owner, modifiers, virtualKey, heldElsewhere ? 0 : id});
    return heldElsewhere ? 0 : id;
}

void unregisterHotkey(NativeHandle owner, int id) {
    record("unregisterHotkey(" + std::to_string(owner) + "," + std::to_string(id) + ")");
    std::erase_if(fake.hotkeys, [&](const HotkeyRegistration& hotkey) { return hotkey.owner == owner && hotkey.id == id; });
}

bool registerAutoStart(const std::string& name, const std::string& executable) {
    record("registerAutoStart(" + name + "," + executable + ")");
    // A failure is still logged but adds no entry.
    if (!fake.autoStartSucceeds) return false;
    fake.autoStartEntries.emplace_back(name, executable);
    return true;
}

void removeAutoStart(const std::string& name) {
    record("removeAutoStart(" + name + ")");
    // Removes every entry with this name, including duplicates.
    std::erase_if(fake.autoStartEntries, [&](const auto& entry) { return entry.first == name; });
}

std::string executablePath() {
    return fake.executablePath;
}

std::string desktopFolderPath() {
    return fake.desktopPath;
}

void createShortcut(const std::string& link, const std::string& target, const std::string& description) {
    // Only the link goes into the log; the target and description are kept in shortcuts for tests
    // to check.
    record("createShortcut(" + link + ")");
    fake.shortcuts.push_back({link, target, description});
}
