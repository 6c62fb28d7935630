// dxva2.dll's Monitor Configuration API answering for two simulated monitors,
// one on each display of the test prefix, from a state file every process
// shares (simulated_monitors.h), and logging every call with its time. A
// monitor may be slow, silent, hanging, ignore sets or drop messages.
#include <windows.h>

#include <cstdio>

#include "simulated_monitors.h"

namespace {

// The only VCP code these monitors answer; any other code fails with vcpNotSupported after the
// latency.
constexpr BYTE luminanceCode = 0x10;
constexpr DWORD vcpNotSupported = 0xC0262584;  // ERROR_GRAPHICS_DDCCI_VCP_NOT_SUPPORTED
constexpr DWORD setParameter = 1;              // MC_SET_PARAMETER
// Physical handles are firstHandle plus the monitor number, and they are never pointers to
// anything.
constexpr UINT_PTR firstHandle = 0x5D00;

#pragma pack(push, 1)
// Packed with no padding so that the caller's array is read with the same stride as the system's
// PHYSICAL_MONITOR.
struct PhysicalMonitor {
    HANDLE handle;
    WCHAR description[128];
};
#pragma pack(pop)

// The fields hold the values of the keys read by stateOf, with the same defaults for missing keys.
struct MonitorState {
    int level, maximum, latency;
    bool answers, ignoresSets;
};

// \\.\DISPLAY1 is monitor 1, \\.\DISPLAY2 monitor 2; anything else none (0).
int monitorOf(HMONITOR display) {
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (!display || !GetMonitorInfoW(display, &info)) return 0;
    // Walks back from the terminator over trailing digits: "\\.\DISPLAY2" gives "2" and so monitor
    // 2, "\\.\DISPLAY12" gives 12 and so 0, and a name without trailing digits leaves digits on
    // the terminator and gives 0.
    const wchar_t* digits = info.szDevice + lstrlenW(info.szDevice);
    while (digits > info.szDevice && digits[-1] >= L'0' && digits[-1] <= L'9') --digits;
    const int number = *digits ? _wtoi(digits) : 0;
    return number == 1 || number == 2 ? number : 0;
}

int monitorOf(HANDLE physical) {
    const UINT_PTR value = reinterpret_cast<UINT_PTR>(physical);
    // Only the two handles GetPhysicalMonitorsFromHMONITOR hands out map back to 1 or 2; anything
    // else, including null, is 0.
    return value == firstHandle + 1 || value == firstHandle + 2 ? static_cast<int>(value - firstHandle) : 0;
}

void sectionOf(int monitor, wchar_t (&section)[16]) {
    // Any monitor other than 1 maps to the second section, so callers pass only 1 or 2.
    lstrcpyW(section, monitor == 1 ? L"Monitor 1" : L"Monitor 2");
}

MonitorState stateOf(int monitor) {
    wchar_t section[16];
    sectionOf(monitor, section);
    auto value = [&](const wchar_t* key, int missing) {
        // A missing file or key yields the given default.
        return static_cast<int>(GetPrivateProfileIntW(section, key, missing, simulatedMonitorsFile));
    };
    return {value(L"Level", 50), value(L"Maximum", 100), value(L"Latency", 0), value(L"Answers", 1) != 0,
            value(L"IgnoresSets", 0) != 0};
}

// Several processes may set at once: one read and write of the file at a time.
class StateLock {
public:
    // Named, so sets and message counts in every process of the session queue on one mutex; if it
    // cannot be created, the code runs unlocked.
    StateLock() : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\SimulatedDxva2.State")) {
        if (mutex_) WaitForSingleObject(mutex_, INFINITE);
    }
    ~StateLock() {
        if (mutex_) {
            ReleaseMutex(mutex_);
            CloseHandle(mutex_);
        }
    }
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;

private:
    HANDLE mutex_;
};

void writeValue(int monitor, const wchar_t* key, int value) {
    wchar_t section[16], text[16];
    sectionOf(monitor, section);
    wsprintfW(text, L"%d", value);
    WritePrivateProfileStringW(section, key, text, simulatedMonitorsFile);
}

// Counts the message; whether the link drops it.
bool dropped(int monitor) {
    StateLock lock;
    wchar_t section[16];
    sectionOf(monitor, section);
    const int every = static_cast<int>(GetPrivateProfileIntW(section, L"DropsEvery", 0, simulatedMonitorsFile));
    const int count = static_cast<int>(GetPrivateProfileIntW(section, L"Messages", 0, simulatedMonitorsFile)) + 1;
    writeValue(monitor, L"Messages", count);
    return every > 0 && count % every == 0;
}

// One line, appended whole.
void logLine(const char* phase, const char* function, int monitor, const char* rest) {
    char line[256];
    const int length = std::snprintf(line, sizeof line, "%llu %lu %lu %s %s monitor=%d%s%s\r\n",
                                     simulatedClockMilliseconds(), GetCurrentProcessId(),
                                     GetCurrentThreadId(), phase, function, monitor, *rest ? " " : "", rest);
    // snprintf returns the untruncated length, so a line longer than 255 characters is written cut
    // short, without its line ending.
    if (length <= 0) return;
    // One line at a time, across the monitors' workers and processes: Wine
    // appends by writing at the size it finds, so two at once could land on
    // one place and a call would go missing from the log.
    static const HANDLE oneWriter = CreateMutexW(nullptr, FALSE, L"Local\\SimulatedDxva2CallsLog");
    if (oneWriter) WaitForSingleObject(oneWriter, INFINITE);
    // Creating the folder on every line lets logging start before any test has made it; the error
    // when it already exists is ignored.
    CreateDirectoryW(simulatedMonitorsFolder, nullptr);
    HANDLE log = CreateFileW(simulatedCallsLog, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(log, line, static_cast<DWORD>(length < static_cast<int>(sizeof line) ? length : sizeof line - 1),
                  &written, nullptr);
        CloseHandle(log);
    }
    if (oneWriter) ReleaseMutex(oneWriter);
}

// Logs before setting the error, so the file and mutex calls inside logLine cannot overwrite the
// last error the caller reads.
BOOL fail(const char* function, int monitor, DWORD error) {
    logLine("end", function, monitor, "failed");
    SetLastError(error);
    return FALSE;
}

}  // namespace

extern "C" {

BOOL WINAPI GetNumberOfPhysicalMonitorsFromHMONITOR(HMONITOR display, LPDWORD count) {
    const char* function = "GetNumberOfPhysicalMonitorsFromHMONITOR";
    const int monitor = monitorOf(display);
    logLine("begin", function, monitor, "");
    // An unknown display is no error: it reports zero physical monitors and succeeds.
    if (!count) return fail(function, monitor, ERROR_INVALID_PARAMETER);
    *count = monitor ? 1 : 0;
    char rest[32];
    std::snprintf(rest, sizeof rest, "ok count=%lu", *count);
    logLine("end", function, monitor, rest);
    return TRUE;
}

BOOL WINAPI GetPhysicalMonitorsFromHMONITOR(HMONITOR display, DWORD size, PhysicalMonitor* monitors) {
    const char* function = "GetPhysicalMonitorsFromHMONITOR";
    const int monitor = monitorOf(display);
    logLine("begin", function, monitor, "");
    if (!monitor || size < 1 || !monitors) return fail(function, monitor, ERROR_INVALID_PARAMETER);
    // Only the first entry is filled, since each display has exactly one physical monitor.
    monitors[0].handle = reinterpret_cast<HANDLE>(firstHandle + static_cast<UINT_PTR>(monitor));
    wsprintfW(monitors[0].description, L"Simulated monitor %d", monitor);
    logLine("end", function, monitor, "ok");
    return TRUE;
}

BOOL WINAPI DestroyPhysicalMonitors(DWORD size, PhysicalMonitor* monitors) {
    const char* function = "DestroyPhysicalMonitors";
    // Handles are numbers, not resources, so destroying only logs each one.
    for (DWORD i = 0; monitors && i < size; ++i) {
        const int monitor = monitorOf(monitors[i].handle);
        logLine("begin", function, monitor, "");
        logLine("end", function, monitor, "ok");
    }
    return TRUE;
}

BOOL WINAPI GetVCPFeatureAndVCPFeatureReply(HANDLE physical, BYTE code, LPDWORD type, LPDWORD current,
                                            LPDWORD maximum) {
    const char* function = "GetVCPFeatureAndVCPFeatureReply";
    const int monitor = monitorOf(physical);
    logLine("begin", function, monitor, "");
    if (!monitor) return fail(function, monitor, ERROR_INVALID_HANDLE);
    // The latency is read before the sleep and the state again after it, so a change made during
    // the delay shows in the answer.
    Sleep(static_cast<DWORD>(stateOf(monitor).latency));
    const MonitorState state = stateOf(monitor);  // as it is when the answer comes
    // Short-circuit: a monitor that does not answer fails without calling dropped, so its Messages
    // count does not grow. An unsupported code is checked only after, so it still counts as a
    // message.
    if (!state.answers || dropped(monitor)) return fail(function, monitor, simulatedNoAnswerError);
    if (code != luminanceCode) return fail(function, monitor, vcpNotSupported);
    // Every answer reports the code as a set parameter.
    if (type) *type = setParameter;
    if (current) *current = static_cast<DWORD>(state.level);
    if (maximum) *maximum = static_cast<DWORD>(state.maximum);
    char rest[64];
    std::snprintf(rest, sizeof rest, "ok current=%d maximum=%d", state.level, state.maximum);
    logLine("end", function, monitor, rest);
    return TRUE;
}

BOOL WINAPI SetVCPFeature(HANDLE physical, BYTE code, DWORD value) {
    const char* function = "SetVCPFeature";
    const int monitor = monitorOf(physical);
    char asked[32];
    std::snprintf(asked, sizeof asked, "value=%lu", value);
    logLine("begin", function, monitor, asked);
    if (!monitor) return fail(function, monitor, ERROR_INVALID_HANDLE);
    // Sleeping outside the lock lets a slow or hanging monitor delay only its own caller, not
    // other processes' sets.
    Sleep(static_cast<DWORD>(stateOf(monitor).latency));
    // Unlike the Get, the drop is counted before Answers is checked, so a set to a silent monitor
    // still adds to Messages.
    if (dropped(monitor)) return fail(function, monitor, simulatedNoAnswerError);
    {
        // Holds the lock across reading the flags and writing Level, so concurrent sets from
        // several processes apply one at a time.
        StateLock lock;
        const MonitorState state = stateOf(monitor);
        if (!state.answers) return fail(function, monitor, simulatedNoAnswerError);
        if (code != luminanceCode) return fail(function, monitor, vcpNotSupported);
        if (!state.ignoresSets) writeValue(monitor, L"Level", static_cast<int>(value));
    }
    logLine("end", function, monitor, "ok");
    return TRUE;
}

}  // extern "C"
