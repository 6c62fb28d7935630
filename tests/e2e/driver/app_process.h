#pragma once
// The real program as a process: one run for one scenario, in a fresh folder
// with its own copy of the executable (and so its own Save.ini).
#include <windows.h>

#include <string>

std::wstring environmentValue(const wchar_t* name);

// Runs the message queue of this thread for a while, so its windows stay responsive.
void pumpFor(DWORD milliseconds);

// CreateProcessW, tried again when Wine could not start the process
// (ERROR_INTERNAL_ERROR, seen on a loaded machine): a start the program
// never saw is not what a test checks.
BOOL startProcess(const wchar_t* application, wchar_t* commandLine, BOOL inheritHandles, DWORD flags,
                  const wchar_t* folder, STARTUPINFOW* startup, PROCESS_INFORMATION* process);

// Runs a command and returns what it printed; exitCode gets its exit code.
std::string runAndCapture(const std::wstring& commandLine, DWORD& exitCode);

// Starts a program and waits for it to end; its exit code, or STILL_ACTIVE
// (after ending it) when it runs longer than the time given.
DWORD runToExit(const std::wstring& exePath, DWORD milliseconds);

// The program's main windows of every process.
int mainWindowCount();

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

    // Starts the program (again) and waits until its main window is shown and idle.
    void start();
    HWND window() const { return window_; }
    DWORD processId() const { return process_.dwProcessId; }
    bool running() const;
    // Closes the window the way its close button does.
    void clickCloseButton();
    // Waits for the process to end; returns its exit code, or STILL_ACTIVE on timeout.
    DWORD waitForExit(DWORD milliseconds = 15000);
    // Ends the process by its handle, as a task manager does: nothing of the
    // program runs any more.
    void kill();
    // An access violation in a thread of the program's own, started from outside.
    void crash();

private:
    std::wstring folder_;
    std::wstring exeName_;
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

// The scenario's Save.ini, beside the program's copy.
std::string settingsFilePath(const AppSession& app);
void writeSettingsFile(const AppSession& app, const std::string& bytes);
std::string readSettingsFile(const AppSession& app);
std::string narrowPath(const std::wstring& path);  // ASCII paths only
