#pragma once
// A start of the program with a command, as a script makes it: its standard
// output and errors in one pipe, its exit code.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app_process.h"

// A start of the program with arguments, its standard output and errors in one
// pipe, as a script reads them; on the desktop named, or the driver's own.
// Ended by its handle if a test leaves it running.
class CommandProcess {
public:
    CommandProcess(const std::wstring& exe, const std::wstring& arguments, bool withPipe = true,
                   const wchar_t* desktop = nullptr) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE writeEnd = nullptr;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;  // without a pipe: no handles at all, as from a shortcut
        startup.lpDesktop = const_cast<wchar_t*>(desktop);
        if (withPipe) {
            EXPECT_TRUE(CreatePipe(&output_, &writeEnd, &inherit, 0));
            SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
            startup.hStdOutput = startup.hStdError = writeEnd;
        }
        std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
        const std::wstring folder = exe.substr(0, exe.find_last_of(L'\\'));
        EXPECT_TRUE(startProcess(exe.c_str(), commandLine.data(), withPipe, 0, folder.c_str(), &startup, &process_))
            << "start the program, error " << GetLastError();
        if (writeEnd) CloseHandle(writeEnd);
    }
    ~CommandProcess() {
        if (process_.hProcess && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.hProcess, 99);
            WaitForSingleObject(process_.hProcess, 5000);
        }
        if (process_.hProcess) CloseHandle(process_.hProcess);
        if (process_.hThread) CloseHandle(process_.hThread);
        if (output_) CloseHandle(output_);
    }
    CommandProcess(const CommandProcess&) = delete;
    CommandProcess& operator=(const CommandProcess&) = delete;

    // Everything printed, once the program has let go of the pipe; false when
    // it still holds it after the time given.
    bool readOutput(std::string& text, DWORD milliseconds = 15000) {
        const DWORD end = GetTickCount() + milliseconds;
        for (;;) {
            DWORD available = 0;
            if (!PeekNamedPipe(output_, nullptr, 0, nullptr, &available, nullptr)) return true;  // closed
            if (available > 0) {
                char buffer[4096];
                DWORD read = 0;
                if (!ReadFile(output_, buffer, sizeof buffer, &read, nullptr)) return true;
                text.append(buffer, read);
                continue;
            }
            if (static_cast<LONG>(end - GetTickCount()) <= 0) return false;
            pumpFor(20);
        }
    }
    DWORD waitForExit(DWORD milliseconds = 15000) {
        const DWORD end = GetTickCount() + milliseconds;
        while (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT && static_cast<LONG>(end - GetTickCount()) > 0)
            pumpFor(20);
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }
    DWORD processId() const { return process_.dwProcessId; }
    bool running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

private:
    PROCESS_INFORMATION process_{};
    HANDLE output_ = nullptr;
};

struct CommandRun {
    DWORD exitCode;
    std::string output;
};

// Starts the program with the arguments and waits for its output and its end.
CommandRun runCommand(const std::wstring& exe, const std::wstring& arguments);

