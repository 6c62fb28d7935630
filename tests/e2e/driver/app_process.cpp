/*
 * Starts, watches and ends the program under test for the end-to-end driver. AppSession makes a
 * fresh folder per test under E2E_WORK_DIR or the temp path, copies the executable named by
 * E2E_APP_EXE into it, starts it there and waits for its main window and tray icon; its destructor
 * terminates a process still running. The free helpers pump the driver's own messages while it
 * waits, capture a command's output, run a program to exit within a time limit, count main windows
 * and read or write Save.ini in a session's folder. start must come before clickCloseButton,
 * waitForExit, kill or crash, which use the handle and window it stores.
 */
#include "app_process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/win32/identifiers.h"
#include "window_reading.h"

namespace {

// Widens byte by byte, so only ASCII text, such as gtest suite and test names, comes out right.
std::wstring widenAscii(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// Removes a folder and everything under it, depth first. Read-only files are made normal first,
// since DeleteFileW fails on them; failures are ignored, so a missing folder is no error.
void deleteTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring path = folder + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                deleteTree(path);
            } else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    // The folder goes last because RemoveDirectoryW only removes an empty directory.
    SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(folder.c_str());
}

struct WindowSearch {
    DWORD processId;
    HWND found;
};

// EnumWindows callback: returns FALSE to stop at the first top-level window owned by the sought
// process whose class is mainWindowClassName.
BOOL CALLBACK findMainWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (owner == search->processId && wcscmp(className, mainWindowClassName) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// GetEnvironmentVariableW returns 0 when the variable is unset and the size it needs when the
// buffer is too small, so both cases give an empty string.
std::wstring environmentValue(const wchar_t* name) {
    wchar_t value[1024] = {};
    DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

// Runs the loop at least once, even for 0 ms. Comparing end minus the tick count as a signed value
// stays right when GetTickCount wraps.
void pumpFor(DWORD milliseconds) {
    DWORD end = GetTickCount() + milliseconds;
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

// Retries only on ERROR_INTERNAL_ERROR, up to three tries with 200 ms of pumping between them; any
// other error returns FALSE at once, with GetLastError still holding it.
BOOL startProcess(const wchar_t* application, wchar_t* commandLine, BOOL inheritHandles, DWORD flags,
                  const wchar_t* folder, STARTUPINFOW* startup, PROCESS_INFORMATION* process) {
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessW(application, commandLine, nullptr, nullptr, inheritHandles, flags, nullptr, folder, startup,
                           process))
            return TRUE;
        if (GetLastError() != ERROR_INTERNAL_ERROR || attempt == 3) return FALSE;
        pumpFor(200);
    }
}

// Runs a command with no console window and returns all it wrote to stdout and stderr; exitCode
// stays -1 as a DWORD if the pipe or process cannot be made.
std::string runAndCapture(const std::wstring& commandLine, DWORD& exitCode) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    exitCode = static_cast<DWORD>(-1);
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return {};
    // Only the write end may pass to the child.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    std::wstring command = commandLine;
    bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                  nullptr, &startup, &process);
    // The parent's copy of the write end must close here, or ReadFile would never see end of file
    // and the read loop would not end.
    CloseHandle(writeEnd);
    std::string output;
    if (started) {
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0) output.append(buffer, read);
        // The wait is capped at 15 s, so the exit code read next can be STILL_ACTIVE.
        WaitForSingleObject(process.hProcess, 15000);
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(readEnd);
    return output;
}

// The folder is suite.test under the work root, e.g. e2e\Adjust.PresetButtons; old contents are
// deleted so each test starts clean. Failures are EXPECTs, so the test goes on.
AppSession::AppSession(const std::wstring& exeName) : exeName_(exeName) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::wstring workRoot = environmentValue(L"E2E_WORK_DIR");
    if (workRoot.empty()) {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        workRoot = std::wstring(temp) + L"e2e";
    }
    CreateDirectoryW(workRoot.c_str(), nullptr);
    folder_ = workRoot + L"\\" + widenAscii(test->test_suite_name()) + L"." + widenAscii(test->name());
    // Starts past the root and its separator, so only the test's part is changed.
    for (std::size_t i = workRoot.size() + 1; i < folder_.size(); ++i)
        if (folder_[i] == L'/') folder_[i] = L'_';  // parameterised tests have slashes in their names
    deleteTree(folder_);
    CreateDirectoryW(folder_.c_str(), nullptr);
    std::wstring source = environmentValue(L"E2E_APP_EXE");
    EXPECT_FALSE(source.empty()) << "E2E_APP_EXE names the program under test";
    EXPECT_TRUE(CopyFileW(source.c_str(), exePath().c_str(), FALSE)) << "copy of the program";
}

AppSession::~AppSession() {
    if (process_.hProcess) {
        if (running()) {
            TerminateProcess(process_.hProcess, 99);
            WaitForSingleObject(process_.hProcess, 5000);
        }
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
}

// Without a given name the copy keeps the source's file name; the substring starts at the last
// separator, so it supplies the backslash itself.
std::wstring AppSession::exePath() const {
    if (!exeName_.empty()) return folder_ + L"\\" + exeName_;
    std::wstring source = environmentValue(L"E2E_APP_EXE");
    return folder_ + source.substr(source.find_last_of(L"\\/"));
}

// Waits up to 15 s for input idle, up to 20 s for a visible main window, up to 20 s for the tray
// icon, then 200 ms more. A second call drops the earlier process's handles without ending it.
void AppSession::start() {
    if (process_.hProcess) {
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
        process_ = {};
    }
    window_ = nullptr;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + exePath() + L"\"";
    ASSERT_TRUE(startProcess(exePath().c_str(), commandLine.data(), FALSE, 0, folder_.c_str(), &startup, &process_))
        << "start the program, error " << GetLastError();
    WaitForInputIdle(process_.hProcess, 15000);
    DWORD deadline = GetTickCount() + 20000;
    WindowSearch search{process_.dwProcessId, nullptr};
    while (!search.found && static_cast<LONG>(deadline - GetTickCount()) > 0) {
        EnumWindows(findMainWindow, reinterpret_cast<LPARAM>(&search));
        // A window found but not yet visible is dropped and searched for again.
        if (!search.found || !IsWindowVisible(search.found)) {
            search.found = nullptr;
            pumpFor(50);
        }
    }
    window_ = search.found;
    ASSERT_NE(window_, nullptr) << "the main window did not appear";
    WaitForInputIdle(process_.hProcess, 5000);
    // The rest of the start (the tray icon, then in the same handler the
    // desktop shortcut) comes once the window waits for input: its tray icon
    // says it has begun, and anything posted from here comes after it.
    const DWORD trayBy = GetTickCount() + 20000;
    while (!trayIconPresent(window_) && static_cast<LONG>(trayBy - GetTickCount()) > 0) pumpFor(50);
    pumpFor(200);
}

// False before start and once the process has ended.
bool AppSession::running() const {
    return process_.hProcess && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

// Posted, so this returns without waiting for the program to handle the close.
void AppSession::clickCloseButton() {
    PostMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Returns STILL_ACTIVE when time runs out with the process running, or when no process was
// started.
DWORD AppSession::waitForExit(DWORD milliseconds) {
    DWORD end = GetTickCount() + milliseconds;
    while (running() && static_cast<LONG>(end - GetTickCount()) > 0) pumpFor(50);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

void AppSession::kill() {
    ASSERT_TRUE(running());
    TerminateProcess(process_.hProcess, 9);
    WaitForSingleObject(process_.hProcess, 10000);
}

// A remote thread starting at address zero faults at once, ending the program abnormally rather
// than with kill's exit code 9.
void AppSession::crash() {
    ASSERT_TRUE(running());
    HANDLE thread = CreateRemoteThread(process_.hProcess, nullptr, 0, nullptr, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr) << "a thread that starts at address 0, error " << GetLastError();
    CloseHandle(thread);
}

// Runs the program in its own folder. Returns -1 if it cannot start, otherwise its exit code, or
// STILL_ACTIVE when it was still running at the limit and had to be terminated.
DWORD runToExit(const std::wstring& exePath, DWORD milliseconds) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + exePath + L"\"";
    std::wstring folder = exePath.substr(0, exePath.find_last_of(L'\\'));
    if (!startProcess(exePath.c_str(), commandLine.data(), FALSE, 0, folder.c_str(), &startup, &process))
        return static_cast<DWORD>(-1);
    DWORD end = GetTickCount() + milliseconds;
    while (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT && static_cast<LONG>(end - GetTickCount()) > 0)
        pumpFor(50);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process.hProcess, &code);
    if (code == STILL_ACTIVE) {
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return code;
}

namespace {

BOOL CALLBACK countMainWindow(HWND window, LPARAM count) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (wcscmp(name, mainWindowClassName) == 0) ++*reinterpret_cast<int*>(count);
    return TRUE;
}

}  // namespace

// Counts top-level windows of the main class in every process, not only a session's.
int mainWindowCount() {
    int count = 0;
    EnumWindows(countMainWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Keeps only the low byte of each character, so only ASCII paths come out right.
std::string narrowPath(const std::wstring& path) {
    std::string narrow;
    for (wchar_t c : path) narrow += static_cast<char>(c);
    return narrow;
}

std::string settingsFilePath(const AppSession& app) {
    return narrowPath(app.folder()) + "\\Save.ini";
}

// Binary mode writes the bytes without newline translation; the temporary stream closes at the end
// of the statement.
void writeSettingsFile(const AppSession& app, const std::string& bytes) {
    std::ofstream(settingsFilePath(app), std::ios::binary) << bytes;
}

// A missing file gives an empty string.
std::string readSettingsFile(const AppSession& app) {
    std::ifstream in(settingsFilePath(app), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}
