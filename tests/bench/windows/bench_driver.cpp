// The program measured side by side with two baselines written for the
// benchmark, in one run under Wine on the same display:
//  - start-up to the first frame (the window drawn and answering) and to idle,
//    and peak working set, against a bare window program and
//    against a program with the same controls and no logic;
//  - one brightness event (the slider moved and reported, synchronously),
//    against the same event on the controls-only program and against one bare
//    SetDeviceGammaRamp from here;
//  - the idle cost: timers and display reads per minute, at neutral and with
//    the Night preset applied, counted inside each program by bench_hook.dll;
//    with --pause-full-screen the program runs with [Pause] Full screen=Yes,
//    and with nothing in full screen the foreground changing to windows that
//    are not is counted too;
//  - with the simulated dxva2.dll in the prefix (scripts/bench puts it there):
//    the settings dialog's 背光 slider dragged across its range against a
//    monitor that takes 300 ms a call, the longest time the window does not
//    answer meanwhile, and how many sets reached the monitor.
// Every figure is a median of several runs. It prints figures and ratios and
// fails on none of them.
//
//   bench_driver PROGRAM BARE_WINDOW BARE_CONTROLS HOOK_DLL [--runs N] [--events N] [--idle SECONDS]
//                [--pause-full-screen]
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_counters.h"
#include "platform/win32/identifiers.h"
#include "tests/e2e/simulated_dxva2/simulated_monitors.h"

namespace {

using Ramp = std::array<WORD, 768>;

double now() {
    static LARGE_INTEGER frequency{};
    if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct WindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK findProcessWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window) || GetWindow(window, GW_OWNER)) return TRUE;
    search->found = window;
    return FALSE;
}

// One started program: its process and its main window.
class Program {
public:
    explicit Program(const std::wstring& exe) {
        const std::wstring folder = exe.substr(0, exe.find_last_of(L"\\/"));
        std::wstring commandLine = L"\"" + exe + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        const double start = now();
        if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                            &startup, &process_)) {
            std::fprintf(stderr, "cannot start %ls (error %lu)\n", exe.c_str(), GetLastError());
            std::exit(1);
        }
        // The first frame: the main window is on the screen, drawn, and its
        // thread takes a message again (a sent message is handled before
        // anything the program posted to itself).
        WindowSearch search{process_.dwProcessId, nullptr};
        for (const double end = now() + 30; !search.found && now() < end; Sleep(1))
            EnumWindows(findProcessWindow, reinterpret_cast<LPARAM>(&search));
        if (!search.found) {
            std::fprintf(stderr, "no window from %ls\n", exe.c_str());
            std::exit(1);
        }
        window_ = search.found;
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer);
        firstFrameSeconds_ = now() - start;
        // Idle: the process waits for input, the rest of its start done.
        WaitForInputIdle(process_.hProcess, 30000);
        startupSeconds_ = now() - start;
    }

    ~Program() {
        PostMessageW(window_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }

    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    HWND window() const { return window_; }
    DWORD threadId() const { return GetWindowThreadProcessId(window_, nullptr); }
    DWORD processId() const { return process_.dwProcessId; }
    double firstFrameSeconds() const { return firstFrameSeconds_; }
    double startupSeconds() const { return startupSeconds_; }

    double peakWorkingSetMiB() const {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof counters;
        if (!GetProcessMemoryInfo(process_.hProcess, &counters, sizeof counters)) return 0;
        return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
    }

private:
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
    double firstFrameSeconds_ = 0;
    double startupSeconds_ = 0;
};

struct ChildSearch {
    const wchar_t* className;
    const wchar_t* text;  // or nullptr
    LRESULT rangeMaximum;  // trackbars: or -1
    HWND found;
};

BOOL CALLBACK findChild(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<ChildSearch*>(parameter);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (lstrcmpiW(name, search->className) != 0) return TRUE;
    if (search->text) {
        wchar_t text[64] = {};
        SendMessageW(window, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));
        if (lstrcmpW(text, search->text) != 0) return TRUE;
    }
    if (search->rangeMaximum >= 0 && SendMessageW(window, TBM_GETRANGEMAX, 0, 0) != search->rangeMaximum)
        return TRUE;
    search->found = window;
    return FALSE;
}

// Controls are found by what they are, not by their ids: the brightness slider
// is the trackbar that runs to 200, the Night preset the button that says so.
HWND brightnessSlider(HWND window) {
    ChildSearch search{TRACKBAR_CLASSW, nullptr, 200, nullptr};
    EnumChildWindows(window, findChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND nightButton(HWND window) {
    ChildSearch search{WC_BUTTONW, L"夜间模式", -1, nullptr};
    EnumChildWindows(window, findChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

Ramp readRamp() {
    Ramp ramp{};
    HDC screen = GetDC(nullptr);
    GetDeviceGammaRamp(screen, ramp.data());
    ReleaseDC(nullptr, screen);
    return ramp;
}

void writeRamp(Ramp ramp) {
    HDC screen = GetDC(nullptr);
    SetDeviceGammaRamp(screen, ramp.data());
    ReleaseDC(nullptr, screen);
}

// The slider positions the events go through: all darker than the middle, as
// Wine refuses ramps with a lifted black level, and each a change.
int eventPosition(int event) {
    return 99 - event % 40;
}

// Moves the slider and reports it to its window the way the trackbar does,
// both synchronously: the time covers everything the window does about it.
double microsecondsPerSliderEvent(HWND slider, int events) {
    HWND parent = GetParent(slider);
    const double start = now();
    for (int event = 0; event < events; ++event) {
        const int position = eventPosition(event);
        SendMessageW(slider, TBM_SETPOS, TRUE, position);
        SendMessageW(parent, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(slider));
    }
    return (now() - start) * 1e6 / events;
}

// The same ramps as the program writes for those positions, one bare call each.
double microsecondsPerBareRampWrite(const Ramp& captured, int events) {
    std::vector<Ramp> ramps(40);
    for (int event = 0; event < 40; ++event) {
        const int offset = (eventPosition(event) - 100) / 2;
        for (size_t i = 0; i < captured.size(); ++i) ramps[event][i] = static_cast<WORD>(captured[i] * (100 + offset) / 100);
    }
    HDC screen = GetDC(nullptr);
    const double start = now();
    for (int event = 0; event < events; ++event) SetDeviceGammaRamp(screen, ramps[event % 40].data());
    const double elapsed = now() - start;
    SetDeviceGammaRamp(screen, const_cast<WORD*>(captured.data()));
    ReleaseDC(nullptr, screen);
    return elapsed * 1e6 / events;
}

// The counting hook inside each program, read through the shared mapping.
class IdleCounters {
public:
    explicit IdleCounters(const std::wstring& hookDll) {
        mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(BenchCounters),
                                      benchCountersName);
        counters_ = static_cast<BenchCounters*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0));
        ZeroMemory(counters_, sizeof *counters_);
        dll_ = LoadLibraryW(hookDll.c_str());
        hook_ = dll_ ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(dll_, "benchGetMessageHook")))
                     : nullptr;
        if (!hook_) {
            std::fprintf(stderr, "cannot load %ls\n", hookDll.c_str());
            std::exit(1);
        }
    }

    ~IdleCounters() {
        for (HHOOK hook : hooks_) UnhookWindowsHookEx(hook);
        UnmapViewOfFile(counters_);
        CloseHandle(mapping_);
    }

    IdleCounters(const IdleCounters&) = delete;
    IdleCounters& operator=(const IdleCounters&) = delete;

    // The DLL loads into the program at the first message its thread takes.
    bool hook(const Program& program) {
        HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, hook_, dll_, program.threadId());
        if (!hook) return false;
        hooks_.push_back(hook);
        for (const double end = now() + 10; now() < end; Sleep(50)) {
            PostMessageW(program.window(), WM_NULL, 0, 0);
            if (const BenchSlot* slot = slotOf(program.processId()); slot && slot->installed) return true;
        }
        return false;
    }

    void reset() {
        for (BenchSlot& slot : counters_->slots) {
            InterlockedExchange(&slot.timers, 0);
            InterlockedExchange(&slot.rampReads, 0);
            InterlockedExchange(&slot.rampWrites, 0);
        }
    }

    const BenchSlot* slotOf(DWORD processId) const {
        for (const BenchSlot& slot : counters_->slots)
            if (slot.processId == static_cast<LONG>(processId)) return &slot;
        return nullptr;
    }

private:
    HANDLE mapping_ = nullptr;
    BenchCounters* counters_ = nullptr;
    HMODULE dll_ = nullptr;
    HOOKPROC hook_ = nullptr;
    std::vector<HHOOK> hooks_;
};

struct IdleFigures {
    double timers = -1, reads = -1, writes = -1;  // per minute; -1: not counted
};

IdleFigures perMinute(const BenchSlot* slot, int seconds) {
    if (!slot || !slot->installed) return {};
    const double scale = 60.0 / seconds;
    return {slot->timers * scale, slot->rampReads * scale, slot->rampWrites * scale};
}

void printIdleRow(const char* name, const IdleFigures& figures) {
    if (figures.timers < 0) {
        std::printf("    %-16s %10s %14s %15s\n", name, "n/a", "n/a", "n/a");
    } else {
        std::printf("    %-16s %10.1f %14.1f %15.1f\n", name, figures.timers, figures.reads, figures.writes);
    }
}

double ratio(double a, double b) {
    return b > 0 ? a / b : 0;
}

// The backlight slider dragged: what the user would feel, and what the monitor got.
struct BacklightDrag {
    double longestMs = 0;  // the longest a message to the window waited for its answer
    int positions = 0;     // the positions the slider went through
    int sets = 0;          // sets that reached the monitor
    int lastSet = -1;
    int level = -1;        // the monitor's level at the end
    std::string problem;   // not empty: not measured
};

bool simulatedDxva2Installed() {
    return GetFileAttributesW(simulatedMonitorsFolder) != INVALID_FILE_ATTRIBUTES;
}

void simulateOneMonitor(int latency) {
    DeleteFileW(simulatedCallsLog);
    DeleteFileW(simulatedMonitorsFile);
    WritePrivateProfileStringW(L"Monitor 1", L"Level", L"50", simulatedMonitorsFile);
    WritePrivateProfileStringW(L"Monitor 1", L"Latency", std::to_wstring(latency).c_str(), simulatedMonitorsFile);
}

// The levels handed to the first monitor by one process, from the simulated DLL's log.
std::vector<int> setsLogged(DWORD processId) {
    std::vector<int> levels;
    std::ifstream log(simulatedCallsLog);  // C:\ paths: the driver runs under Wine
    std::string line;
    while (std::getline(log, line)) {
        std::istringstream fields(line);
        std::string tick, process, thread, phase, function, monitor, value;
        fields >> tick >> process >> thread >> phase >> function >> monitor >> value;
        if (phase == "begin" && function == "SetVCPFeature" && monitor == "monitor=1" &&
            std::strtoul(process.c_str(), nullptr, 10) == processId && value.rfind("value=", 0) == 0)
            levels.push_back(std::atoi(value.c_str() + 6));
    }
    return levels;
}

struct OwnedSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK findOwnedWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<OwnedSearch*>(parameter);
    if (GetWindow(window, GW_OWNER) != search->owner || !IsWindowVisible(window)) return TRUE;
    search->found = window;
    return FALSE;
}

// How long a message to the window waits for its answer, in milliseconds.
double answerMs(HWND window) {
    DWORD_PTR result = 0;
    const double start = now();
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result);
    return (now() - start) * 1000;
}

// 设置 opened from the system menu; its 背光 slider (the trackbar that runs to
// 100) dragged from 0 to 100 in steps of one, as the trackbar reports a drag,
// a step every 10 ms; the main window and the dialog asked between the steps
// and until the monitor has the last level.
BacklightDrag dragBacklightSlider(const std::wstring& programExe, int latency) {
    BacklightDrag drag;
    simulateOneMonitor(latency);
    Program program(programExe);
    // The dialog is the first use: its monitors are looked for once it opens.
    PostMessageW(program.window(), WM_SYSCOMMAND, firstSystemMenuId, 0);
    OwnedSearch dialog{program.window(), nullptr};
    for (const double end = now() + 10; !dialog.found && now() < end; Sleep(20))
        EnumWindows(findOwnedWindow, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog.found) {
        drag.problem = "the settings dialog did not open";
        return drag;
    }
    ChildSearch search{TRACKBAR_CLASSW, nullptr, 100, nullptr};
    EnumChildWindows(dialog.found, findChild, reinterpret_cast<LPARAM>(&search));
    // Found and read: the slider is enabled.
    for (const double end = now() + 10; search.found && !IsWindowEnabled(search.found) && now() < end;) Sleep(20);
    if (!search.found || !IsWindowEnabled(search.found)) {
        drag.problem = search.found ? "the 背光 slider is greyed" : "no 背光 slider found";
        PostMessageW(dialog.found, WM_CLOSE, 0, 0);
        return drag;
    }
    const HWND slider = search.found;
    for (int position = 0; position <= 100; ++position, ++drag.positions) {
        SendMessageW(slider, TBM_SETPOS, TRUE, position);
        PostMessageW(dialog.found, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, position), reinterpret_cast<LPARAM>(slider));
        drag.longestMs = std::max({drag.longestMs, answerMs(dialog.found), answerMs(program.window())});
        Sleep(10);
    }
    PostMessageW(dialog.found, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
    for (const double end = now() + 10; now() < end; Sleep(10)) {
        drag.longestMs = std::max({drag.longestMs, answerMs(dialog.found), answerMs(program.window())});
        const std::vector<int> sets = setsLogged(program.processId());
        if (!sets.empty() && sets.back() == 100 &&
            GetPrivateProfileIntW(L"Monitor 1", L"Level", -1, simulatedMonitorsFile) == 100)
            break;
    }
    const std::vector<int> sets = setsLogged(program.processId());
    drag.sets = static_cast<int>(sets.size());
    drag.lastSet = sets.empty() ? -1 : sets.back();
    drag.level = static_cast<int>(GetPrivateProfileIntW(L"Monitor 1", L"Level", -1, simulatedMonitorsFile));
    // Cancel, so that the program closes with the dialog gone.
    PostMessageW(dialog.found, WM_CLOSE, 0, 0);
    Sleep(300);
    return drag;
}

// Windows of the bench's own, not full screen, brought to the front in turn
// and announced as Windows announces it (Wine raises no such event itself):
// what the program does about a foreground that pauses nothing.
struct Counts {
    LONG timers = 0, reads = 0, writes = 0;
};

Counts foregroundChanges(IdleCounters& counters, const Program& program, int changes) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"BenchForegroundWindow";
    RegisterClassW(&windowClass);
    HWND windows[2];
    for (int i = 0; i < 2; ++i)
        windows[i] = CreateWindowW(L"BenchForegroundWindow", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                   100 + 300 * i, 100, 280, 200, nullptr, nullptr, windowClass.hInstance, nullptr);
    counters.reset();
    for (int change = 0; change < changes; ++change) {
        HWND window = windows[change % 2];
        SetForegroundWindow(window);
        NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, window, OBJID_WINDOW, CHILDID_SELF);
        DWORD_PTR answer = 0;  // handled by then: the event came before this message
        SendMessageTimeoutW(program.window(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer);
        Sleep(50);
    }
    Counts seen;
    if (const BenchSlot* slot = counters.slotOf(program.processId())) seen = {slot->timers, slot->rampReads, slot->rampWrites};
    for (HWND window : windows) DestroyWindow(window);
    return seen;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 5) {
        std::fputs("usage: bench_driver PROGRAM BARE_WINDOW BARE_CONTROLS HOOK_DLL [--runs N] [--events N] "
                   "[--idle SECONDS]\n",
                   stderr);
        return 64;
    }
    const std::wstring programExe = argv[1], bareWindowExe = argv[2], bareControlsExe = argv[3], hookDll = argv[4];
    int runs = 5, events = 200, idleSeconds = 60;
    bool pauseFullScreen = false;
    for (int i = 5; i < argc; ++i) {
        const std::wstring option = argv[i];
        if (option == L"--pause-full-screen") {
            pauseFullScreen = true;
            continue;
        }
        if (i + 1 >= argc) break;
        const int value = std::max(1, _wtoi(argv[++i]));
        if (option == L"--runs") runs = value;
        if (option == L"--events") events = value;
        if (option == L"--idle") idleSeconds = value;
    }
    if (pauseFullScreen) {
        // Beside the program, where it reads its settings.
        const std::wstring settings = programExe.substr(0, programExe.find_last_of(L"\\/")) + L"\\Save.ini";
        WritePrivateProfileStringW(L"Pause", L"Full screen", L"Yes", settings.c_str());
    }
    std::printf("medians of %d runs; %d brightness events a run; %d s idle at neutral and %d s adjusted%s\n\n", runs,
                events, idleSeconds, idleSeconds, pauseFullScreen ? "; the program with [Pause] Full screen=Yes" : "");
    std::fflush(stdout);

    // Start-up to idle and peak working set, the three programs in turn.
    const std::wstring* exes[3] = {&bareWindowExe, &bareControlsExe, &programExe};
    std::vector<double> firstFrame[3], startup[3], memory[3];
    for (const std::wstring* exe : exes) Program warmUp(*exe);  // the first start of each loads the files
    for (int run = 0; run < runs; ++run) {
        for (int which = 0; which < 3; ++which) {
            Program program(*exes[which]);
            Sleep(1000);  // settled: what it holds after start-up, not during it
            firstFrame[which].push_back(program.firstFrameSeconds() * 1000);
            startup[which].push_back(program.startupSeconds() * 1000);
            memory[which].push_back(program.peakWorkingSetMiB());
        }
    }
    double firstFrameMs[3], startupMs[3], memoryMiB[3];
    for (int which = 0; which < 3; ++which) {
        firstFrameMs[which] = median(firstFrame[which]);
        startupMs[which] = median(startup[which]);
        memoryMiB[which] = median(memory[which]);
    }
    std::printf("start-up (to the first frame, and to idle) and peak working set\n");
    std::printf("    %-16s %14s %12s %12s\n", "", "bare window", "bare controls", "program");
    std::printf("    %-16s %11.1f ms %10.1f ms %9.1f ms   program/bare controls %.2fx, program/bare window %.2fx\n",
                "first frame", firstFrameMs[0], firstFrameMs[1], firstFrameMs[2], ratio(firstFrameMs[2], firstFrameMs[1]),
                ratio(firstFrameMs[2], firstFrameMs[0]));
    std::printf("    %-16s %11.1f ms %10.1f ms %9.1f ms   program/bare controls %.2fx, program/bare window %.2fx\n",
                "to idle", startupMs[0], startupMs[1], startupMs[2], ratio(startupMs[2], startupMs[1]),
                ratio(startupMs[2], startupMs[0]));
    std::printf("    %-16s %10.1f MiB %9.1f MiB %8.1f MiB   program/bare controls %.2fx, program/bare window %.2fx\n\n",
                "peak working set", memoryMiB[0], memoryMiB[1], memoryMiB[2], ratio(memoryMiB[2], memoryMiB[1]),
                ratio(memoryMiB[2], memoryMiB[0]));
    std::fflush(stdout);

    // One brightness event.
    const Ramp before = readRamp();
    std::vector<double> programEvent, controlsEvent, bareWrite;
    {
        Program program(programExe);
        Program controls(bareControlsExe);
        HWND programSlider = brightnessSlider(program.window());
        HWND controlsSlider = brightnessSlider(controls.window());
        if (!programSlider || !controlsSlider) {
            std::fputs("no brightness slider found\n", stderr);
            return 1;
        }
        for (int run = 0; run < runs; ++run) {
            programEvent.push_back(microsecondsPerSliderEvent(programSlider, events));
            controlsEvent.push_back(microsecondsPerSliderEvent(controlsSlider, events));
            bareWrite.push_back(microsecondsPerBareRampWrite(before, events));
        }
        // The program puts its captured ramp back as it closes.
    }
    const double eventProgram = median(programEvent), eventControls = median(controlsEvent),
                 eventBare = median(bareWrite);
    std::printf("one brightness event (slider moved and reported, synchronously)\n");
    std::printf("    program %.1f us, bare controls %.1f us, one bare SetDeviceGammaRamp %.1f us\n", eventProgram,
                eventControls, eventBare);
    std::printf("    program/bare SetDeviceGammaRamp %.2fx, program/bare controls %.2fx\n", ratio(eventProgram, eventBare),
                ratio(eventProgram, eventControls));
    // Both programs pay the same two messages across processes; the rest is the program's own work.
    std::printf("    the program's own part (program - bare controls) %.1f us = %.2fx one bare SetDeviceGammaRamp\n\n",
                eventProgram - eventControls, ratio(eventProgram - eventControls, eventBare));
    std::fflush(stdout);

    // The idle cost, counted inside each program.
    IdleFigures neutral[3], adjusted[3];
    bool nightApplied = false;
    std::string counterCheck;
    constexpr int changesInFront = 20;
    Counts inFront;
    {
        IdleCounters counters(hookDll);
        Program bareWindow(bareWindowExe), bareControls(bareControlsExe), program(programExe);
        const Program* all[3] = {&bareWindow, &bareControls, &program};
        for (const Program* each : all)
            if (!counters.hook(*each)) std::fputs("a program could not be hooked; its counts show n/a\n", stderr);
        Sleep(2000);
        counters.reset();
        Sleep(static_cast<DWORD>(idleSeconds) * 1000);
        for (int which = 0; which < 3; ++which) neutral[which] = perMinute(counters.slotOf(all[which]->processId()), idleSeconds);

        // The counting itself, checked where the answer is known: timer messages
        // posted to the bare window, and the ramp write of the Night click.
        counters.reset();
        constexpr int postedTimers = 3;
        for (int i = 0; i < postedTimers; ++i) PostMessageW(bareWindow.window(), WM_TIMER, 0xBE4C, 0);
        const Ramp neutralRamp = readRamp();
        if (HWND night = nightButton(program.window())) SendMessageW(night, BM_CLICK, 0, 0);
        Sleep(500);
        nightApplied = readRamp() != neutralRamp;
        const BenchSlot* bareSlot = counters.slotOf(bareWindow.processId());
        const BenchSlot* programSlot = counters.slotOf(program.processId());
        counterCheck = "counting checked: " + std::to_string(bareSlot ? bareSlot->timers : 0) + " of " +
                       std::to_string(postedTimers) + " timer messages posted to the bare window seen, " +
                       std::to_string(programSlot ? programSlot->rampWrites : 0) +
                       " display write(s) seen for the Night click";
        counters.reset();
        Sleep(static_cast<DWORD>(idleSeconds) * 1000);
        for (int which = 0; which < 3; ++which) adjusted[which] = perMinute(counters.slotOf(all[which]->processId()), idleSeconds);
        if (pauseFullScreen) inFront = foregroundChanges(counters, program, changesInFront);
    }
    const char* names[3] = {"bare window", "bare controls", "program"};
    std::printf("idle, per minute        %10s %14s %15s\n", "timers", "display reads", "display writes");
    std::printf("  at neutral\n");
    for (int which = 0; which < 3; ++which) printIdleRow(names[which], neutral[which]);
    std::printf("  Night preset applied%s\n", nightApplied ? "" : " (NOT: the display did not change)");
    for (int which = 0; which < 3; ++which) printIdleRow(names[which], adjusted[which]);
    std::printf("  %s\n\n", counterCheck.c_str());
    if (pauseFullScreen) {
        std::printf("%d windows that are not full screen brought to the front in turn, the program in Night\n",
                    changesInFront);
        std::printf("    program: %ld timer messages, %ld display reads, %ld display writes\n\n",
                    inFront.timers, inFront.reads, inFront.writes);
    }

    BacklightDrag drag;
    if (simulatedDxva2Installed()) {
        drag = dragBacklightSlider(programExe, 300);
        std::printf("the 背光 slider of 设置 dragged from 0 to 100 (a step every 10 ms) against a monitor taking 300 ms a call\n");
        if (drag.problem.empty()) {
            std::printf("    longest wait for the window's answer %.1f ms; %d positions, %d sets reached the monitor "
                        "(the last %d), its level then %d\n\n",
                        drag.longestMs, drag.positions, drag.sets, drag.lastSet, drag.level);
        } else {
            std::printf("    not measured: %s\n\n", drag.problem.c_str());
        }
    } else {
        std::printf("the 背光 slider: not measured (no simulated dxva2.dll in this prefix)\n\n");
    }

    std::printf("summary: first frame %.2fx bare controls (%.2fx bare window), start-up to idle %.2fx (%.2fx), "
                "peak working set %.2fx (%.2fx), "
                "brightness event %.2fx one bare SetDeviceGammaRamp, idle %.1f timers + %.1f display reads/min at "
                "neutral, %.1f + %.1f adjusted",
                ratio(firstFrameMs[2], firstFrameMs[1]), ratio(firstFrameMs[2], firstFrameMs[0]),
                ratio(startupMs[2], startupMs[1]), ratio(startupMs[2], startupMs[0]), ratio(memoryMiB[2], memoryMiB[1]),
                ratio(memoryMiB[2], memoryMiB[0]), ratio(eventProgram, eventBare), neutral[2].timers, neutral[2].reads,
                adjusted[2].timers, adjusted[2].reads);
    if (drag.problem.empty() && drag.positions > 0)
        std::printf(", backlight drag longest answer %.1f ms with %d sets for %d positions", drag.longestMs, drag.sets,
                    drag.positions);
    std::printf("\n");
    writeRamp(before);
    return 0;
}
