#pragma once
// One run of the real program for one scenario: a fresh folder with its own
// copy of the executable (and so its own Save.ini), the process, its window.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using Ramp = std::array<std::uint16_t, 768>;

// The display's ramp as the X server keeps it (about 8 bits per entry).
Ramp readDisplayRamp();
bool writeDisplayRamp(const Ramp& ramp);
Ramp gammaCurve(double gamma);
// Largest difference between two ramps, entry by entry.
int rampDistance(const Ramp& a, const Ramp& b);
// One 8-bit step: what the X server may lose of an entry.
constexpr int displayTolerance = 257;

// Runs the message queue of this thread for a while, so its windows stay responsive.
void pumpFor(DWORD milliseconds);

class AppSession {
public:
    // Makes the scenario folder (named after the running test) and copies the
    // program into it, under its own name or the one given.
    explicit AppSession(const std::wstring& exeName = L"");
    ~AppSession();  // terminates the program if a test left it running
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    const std::wstring& folder() const { return folder_; }
    std::wstring exePath() const;

    // Starts the program and waits until its main window is shown and idle.
    void start();
    HWND window() const { return window_; }
    bool running() const;
    // Closes the window the way its close button does.
    void clickCloseButton();
    // Waits for the process to end; returns its exit code, or STILL_ACTIVE on timeout.
    DWORD waitForExit(DWORD milliseconds = 15000);

private:
    std::wstring folder_;
    std::wstring exeName_;
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

std::wstring environmentValue(const wchar_t* name);
// Saves a PNG of the whole X screen under the build's screenshot folder.
void takeScreenshot(const std::string& name);

// The program's controls are numbered in layout order from this id.
constexpr int firstControlId = 100;
HWND controlAt(HWND mainWindow, int layoutIndex);
std::wstring windowText(HWND window);
std::wstring className(HWND window);
// A control's rectangle in its top-level window's client coordinates.
RECT clientRect(HWND control);

// A left click in the middle of a window (nullptr: where the pointer is), as the
// mouse delivers it.
void clickWindow(HWND window);
// Keys as the keyboard delivers them, to whatever has the focus.
void pressKey(WORD virtualKey);
void pressKeys(std::initializer_list<WORD> chord);

// A message box owned by the given window, once it shows; nullptr after a timeout.
HWND waitForMessageBox(HWND owner, DWORD milliseconds = 5000);
std::wstring messageBoxText(HWND box);
// The standard icon the box shows, as IDI_INFORMATION / IDI_ERROR / ..., or nullptr.
const wchar_t* messageBoxIcon(HWND box);
void dismissMessageBox(HWND box);

// A rectangle that a control hands back through a pointer (TBM_GETTHUMBRECT, ...):
// the pointer has to lie in the control's own process.
RECT remoteRect(HWND control, UINT message);
// Drags a trackbar's thumb with the mouse to the given screen x, in small moves.
void dragThumb(HWND trackbar, int screenX);
int sliderPosition(HWND trackbar);

enum class TextColour { red, black, none };
// The colour a label's text shows on the screen.
TextColour textColourOnScreen(HWND label);

// The entry rule, written out in integers: floor when darkening, ceil when lifting.
int expectedEntry(int captured, int offset);
Ramp expectedRamp(const Ramp& captured, int red, int green, int blue);

// The scenario's Save.ini, beside the program's copy.
std::string settingsFilePath(const AppSession& app);
void writeSettingsFile(const AppSession& app, const std::string& bytes);
std::string readSettingsFile(const AppSession& app);
std::string narrowPath(const std::wstring& path);  // ASCII paths only

// The minimise button of a window, clicked.
void clickMinimiseButton(HWND window);
// Whether the window has its tray icon: the shell only modifies an icon it holds.
bool trayIconPresent(HWND window);
// The popup menu on screen, once it shows; nullptr after a timeout.
HWND waitForPopupMenu(DWORD milliseconds = 5000);

// A window of the driver's own that takes the foreground, as another program would.
class OtherWindow {
public:
    OtherWindow();
    ~OtherWindow();
    HWND handle() const { return window_; }
    void takeFocus();
    int hotkeysReceived() const;  // WM_HOTKEY messages it has had

private:
    HWND window_ = nullptr;
};

// Runs a command and returns what it printed; exitCode gets its exit code.
std::string runAndCapture(const std::wstring& commandLine, DWORD& exitCode);

// The icon in Wine's own system tray window, clicked as a user clicks it.
enum class TrayClick { left, double_, right };
bool clickTrayIcon(TrayClick click);

// A scenario with the program: a known, non-identity ramp on the display before
// it starts; at the end it is closed with its close button and must exit with 0
// and leave the ramp it found.
class ProgramTest : public ::testing::Test {
protected:
    explicit ProgramTest(const std::wstring& exeName = L"") : app(exeName) {}
    void SetUp() override;
    void startApp();  // and bring its window to the front
    void closeApp();
    HWND control(int layoutIndex) const { return controlAt(window, layoutIndex); }
    bool ticked(int layoutIndex) const;

    AppSession app;
    HWND window = nullptr;
    Ramp captured{};  // the display's ramp at start, as the X server keeps it
};
