// The command line under Windows: the arguments, the console of whoever started
// this process, and WM_COPYDATA between another start and the running program.
#include "platform/command_line.h"

#include <windows.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <utility>

#include "platform/win32/identifiers.h"
#include "platform/win32/internal.h"
#include "platform/win32/text.h"

namespace {

// Larger than any record of ours: anything larger is not even copied.
constexpr DWORD largestRecord = 128 * 1024;
// The sender waits for the answer itself; this only keeps a sender that went
// away from holding up the program.
constexpr UINT replyMilliseconds = 2000;

// This process's own handles to what it prints to, inherited by no child.
HANDLE outputHandle = nullptr;
HANDLE errorsHandle = nullptr;  // may be the output's
bool attachedToConsole = false;  // printing to the starter's console, through CONOUT$

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != FALSE;
}

// A file, a pipe or a character device (a console, NUL) this process holds.
bool writable(HANDLE handle) {
    if (!handle || handle == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(handle);
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR;
}

bool isHandle(HANDLE handle) {
    // The C runtime says -2 for a stream with no handle at all.
    return handle && handle != INVALID_HANDLE_VALUE && handle != reinterpret_cast<HANDLE>(-2);
}

HANDLE privateCopy(HANDLE handle) {
    HANDLE copy = nullptr;
    const HANDLE self = GetCurrentProcess();
    return DuplicateHandle(self, handle, self, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS) ? copy : nullptr;
}

// Every copy of the standard handles this process holds goes: the C runtime's
// descriptors 0..2 and the standard handles (also those AttachConsole set),
// which are what a child started on this process's behalf gets. Under Wine
// the first window starts the desktop's process when none runs yet, handing
// it this process's standard error; that process lives as long as this
// program's windows, and a script reading the pipe waited for the close.
void letGoOfStandardHandles() {
    HANDLE closed[6] = {};
    int closedCount = 0;
    for (int descriptor = 0; descriptor < 3; ++descriptor) {
        const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
        if (!isHandle(handle)) continue;
        // A parent built on the C runtime may hand its descriptors over besides the standard handles.
        if (_close(descriptor) == 0) closed[closedCount++] = handle;
    }
    const DWORD streams[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (DWORD stream : streams) {
        const HANDLE handle = GetStdHandle(stream);
        if (isHandle(handle) && std::find(closed, closed + closedCount, handle) == closed + closedCount) {
            CloseHandle(handle);
            closed[closedCount++] = handle;
        }
        SetStdHandle(stream, nullptr);
    }
}

// Copies of the handles given to this process (a pipe, a file, a console),
// when one of them can be written to.
bool keepGivenHandles() {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    if (!writable(output)) output = errors;
    if (!writable(errors)) errors = output;
    if (!writable(output)) return false;
    outputHandle = privateCopy(output);
    errorsHandle = errors == output ? outputHandle : privateCopy(errors);
    if (!errorsHandle) errorsHandle = outputHandle;
    if (!outputHandle) outputHandle = errorsHandle;
    return outputHandle != nullptr;
}

// A GUI program has no console of its own: it may print into its starter's.
bool attachParentConsole() {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) {
        FreeConsole();
        return false;
    }
    attachedToConsole = true;
    outputHandle = errorsHandle = console;
    return true;
}

// The bytes of a WM_COPYDATA, copied: they are valid only during the call.
bool copyRecord(LPARAM lParam, ULONG_PTR tag, std::vector<std::uint8_t>& bytes) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data || data->dwData != tag || data->cbData > largestRecord || (!data->lpData && data->cbData > 0)) return false;
    const auto* first = static_cast<const std::uint8_t*>(data->lpData);
    bytes.assign(first, first + data->cbData);
    return true;
}

bool sendRecord(HWND to, HWND from, ULONG_PTR tag, const std::vector<std::uint8_t>& bytes, UINT milliseconds,
                DWORD_PTR& taken) {
    COPYDATASTRUCT data{tag, static_cast<DWORD>(bytes.size()), const_cast<std::uint8_t*>(bytes.data())};
    taken = FALSE;
    // SMTO_NORMAL: while it waits, this thread still takes messages sent to it,
    // such as the answer to this very record.
    return SendMessageTimeoutW(to, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&data),
                               SMTO_NORMAL | SMTO_ABORTIFHUNG, milliseconds, &taken) != 0;
}

// The sender's side: the answer, as the reply window got it.
std::optional<std::vector<std::uint8_t>> answerReceived;

LRESULT CALLBACK replyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        std::vector<std::uint8_t> bytes;
        if (!copyRecord(lParam, commandReplyTag, bytes)) return FALSE;
        answerReceived = std::move(bytes);
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class ReplyWindow {
public:
    ReplyWindow() {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = replyWindowProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = commandReplyWindowClassName;
        RegisterClassExW(&windowClass);
        // Message-only: never shown, found by no enumeration, yet sent messages reach it.
        window_ = CreateWindowExW(0, commandReplyWindowClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  instance, nullptr);
    }
    ~ReplyWindow() {
        if (window_) DestroyWindow(window_);
    }
    ReplyWindow(const ReplyWindow&) = delete;
    ReplyWindow& operator=(const ReplyWindow&) = delete;
    HWND get() const { return window_; }

private:
    HWND window_ = nullptr;
};

// The running program's side: the record being received, for the event's handler.
struct ReceivedCommand {
    std::vector<std::uint8_t> bytes;
    HWND sender;
    bool handedOut = false;
    bool answered = false;
};
ReceivedCommand* receiving = nullptr;

bool isReplyWindow(HWND window) {
    wchar_t name[64] = {};
    return window && IsWindow(window) && GetClassNameW(window, name, 64) > 0 &&
           wcscmp(name, commandReplyWindowClassName) == 0;
}

}  // namespace

std::vector<std::string> commandLineArguments() {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!split) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(narrow(split[i]));
    LocalFree(split);
    return arguments;
}

bool attachStarterConsole() {
    // Handles given to this process come first: under Wine, and from some
    // shells, there is no console to attach to.
    const bool found = keepGivenHandles() || attachParentConsole();
    // From here on only this process's own copies are written to, and
    // releaseStarterConsole has only those to let go of.
    letGoOfStandardHandles();
    return found;
}

void writeStarterConsole(const std::string& text, ConsoleStream stream) {
    HANDLE handle = stream == ConsoleStream::errors ? errorsHandle : outputHandle;
    if (!handle) return;
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) lines += '\r';
        lines += text[i];
    }
    DWORD written = 0;
    if (isConsole(handle)) {
        // A console shows Unicode whatever its code page.
        const std::wstring wide = widen(lines);
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        WriteFile(handle, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
    }
}

void releaseStarterConsole() {
    if (errorsHandle && errorsHandle != outputHandle) CloseHandle(errorsHandle);
    if (outputHandle) CloseHandle(outputHandle);
    if (attachedToConsole) FreeConsole();
    attachedToConsole = false;
    outputHandle = errorsHandle = nullptr;
}

std::optional<std::vector<std::uint8_t>> sendToRunningProgram(const std::vector<std::uint8_t>& request,
                                                             unsigned milliseconds) {
    ReplyWindow replyWindow;
    if (!replyWindow.get()) return std::nullopt;
    answerReceived.reset();
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (ULONGLONG now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
        // The running program may still be making its window.
        if (HWND program = FindWindowW(mainWindowClassName, nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(program, &owner);
            // Started by the user just now, this process may pass the
            // foreground on, for --show.
            AllowSetForegroundWindow(owner);
            DWORD_PTR taken = FALSE;
            // An answer that came is the answer, even when the program was not
            // done with the record in time.
            if (!sendRecord(program, replyWindow.get(), commandRecordTag, request, static_cast<UINT>(deadline - now),
                            taken))
                return std::move(answerReceived);  // none: no answer in time, hung, or not allowed to send to it
            if (taken) return std::move(answerReceived);
            // Not taken: the program was busy with a handler of its own (a
            // message box is open) and will not carry it out later. Try again.
        }
        Sleep(100);
    }
    return std::nullopt;
}

LRESULT receiveCommandRecord(WPARAM wParam, LPARAM lParam) {
    // Only a sender that waits for the answer in a window of ours; everything
    // else is ignored. Who may send it at all is left as Windows has it.
    HWND sender = reinterpret_cast<HWND>(wParam);
    ReceivedCommand received{{}, sender};
    if (!isReplyWindow(sender) || !copyRecord(lParam, commandRecordTag, received.bytes)) return FALSE;
    // A record may arrive while another one's handler waits for its answer to be taken.
    ReceivedCommand* outer = std::exchange(receiving, &received);
    report(mainWindowSource, Event::commandReceived);
    receiving = outer;
    // Taken once its handler read it, answered or not: a sender told otherwise
    // would hand it over again.
    return received.handedOut ? TRUE : FALSE;
}

std::vector<std::uint8_t> takeReceivedCommand() {
    if (!receiving || receiving->handedOut) return {};
    receiving->handedOut = true;
    return receiving->bytes;
}

void replyToCommand(const std::vector<std::uint8_t>& reply) {
    if (!receiving || !receiving->handedOut || receiving->answered) return;
    DWORD_PTR taken = FALSE;
    receiving->answered = sendRecord(receiving->sender, mainWindow, commandReplyTag, reply, replyMilliseconds, taken) &&
                          taken;
    // The record counts as taken from here on (see receiveCommandRecord): the
    // sender goes on at once, and is not held by what the program does after
    // answering, such as taking its windows down for --exit.
    ReplyMessage(TRUE);
}
