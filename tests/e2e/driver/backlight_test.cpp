// The monitors' own backlight under Wine, with the simulated dxva2.dll the
// harness puts into the test prefix (tests/e2e/simulated_dxva2): it is what
// the prefix loads and it answers as its file says; the Win32 layer's workers
// (linked here as the program links them) run a display's calls in turn with
// 50 ms after a set, answer a caller without a window and a window alike, and
// a hanging monitor holds up no other display; the real program reaches no
// monitor (and runs no worker) until the settings dialog uses them, then
// keeps answering and closes with a slow and a hanging monitor; the night's
// backlight takes both monitors through the fade's steps and Alt+F9 puts them
// back, a monitor that hangs holds neither the window nor --restore's close;
// with Wine's own dxva2 the same night changes nothing but the ramp, and the
// settings dialog's 背光 row is greyed with its reason and no level shown;
// --backlight, --status and that row set and show each monitor's level and
// mark a silent one only once its tries have failed for 5 s; a monitor that
// drops every second message keeps its level and stays available; --restore
// to the running program names a monitor that did not come back while the
// window keeps answering.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app_process.h"
#include "command_process.h"
#include "platform/backlight.h"
#include "platform/dialog.h"
#include "platform/win32/identifiers.h"
#include "platform/win32/internal.h"
#include "program_test.h"
#include "screenshots.h"
#include "user_input.h"
#include "window_reading.h"
#include "tests/e2e/simulated_dxva2/simulated_monitors.h"

// The window the Win32 layer's workers tell; the program's main window there.
HWND mainWindow = nullptr;

namespace {

struct SimulatedMonitor {
    int level = 50;
    int maximum = 100;
    int latency = 0;
    bool answers = true;
    bool ignoresSets = false;
    int dropsEvery = 0;
};

void writeMonitor(int number, const SimulatedMonitor& monitor) {
    const std::wstring section = L"Monitor " + std::to_wstring(number);
    auto put = [&](const wchar_t* key, int value) {
        WritePrivateProfileStringW(section.c_str(), key, std::to_wstring(value).c_str(), simulatedMonitorsFile);
    };
    put(L"Level", monitor.level);
    put(L"Maximum", monitor.maximum);
    put(L"Latency", monitor.latency);
    put(L"Answers", monitor.answers ? 1 : 0);
    put(L"IgnoresSets", monitor.ignoresSets ? 1 : 0);
    put(L"DropsEvery", monitor.dropsEvery);
    put(L"Messages", 0);
}

// The monitors as given, and a fresh log.
void simulate(const SimulatedMonitor& one, const SimulatedMonitor& two = {}) {
    CreateDirectoryW(simulatedMonitorsFolder, nullptr);
    DeleteFileW(simulatedCallsLog);
    writeMonitor(1, one);
    writeMonitor(2, two);
}

int simulatedLevel(int number) {
    const std::wstring section = L"Monitor " + std::to_wstring(number);
    return static_cast<int>(GetPrivateProfileIntW(section.c_str(), L"Level", -1, simulatedMonitorsFile));
}

struct LoggedCall {
    unsigned long long tick = 0;
    unsigned long process = 0;
    bool begins = false;
    std::string function;
    int monitor = 0;
    std::string rest;
};

std::vector<LoggedCall> loggedCalls(DWORD process, const std::string& prefix = "") {
    std::vector<LoggedCall> calls;
    std::ifstream log(narrowPath(simulatedCallsLog));
    std::string line;
    while (std::getline(log, line)) {
        std::istringstream fields(line);
        LoggedCall call;
        unsigned long thread = 0;
        std::string phase, monitor;
        fields >> call.tick >> call.process >> thread >> phase >> call.function >> monitor;
        std::getline(fields, call.rest);
        call.begins = phase == "begin";
        call.monitor = monitor.size() > 8 ? std::stoi(monitor.substr(8)) : 0;
        if (call.process == process && call.function.rfind(prefix, 0) == 0) calls.push_back(call);
    }
    return calls;
}

// The calls to one monitor's luminance, as begin and end pairs in the log's order.
std::vector<LoggedCall> luminanceCalls(DWORD process, int monitor) {
    std::vector<LoggedCall> calls;
    for (const LoggedCall& call : loggedCalls(process)) {
        if (call.monitor == monitor && (call.function == "SetVCPFeature" || call.function == "GetVCPFeatureAndVCPFeatureReply"))
            calls.push_back(call);
    }
    return calls;
}

class SimulatedDxva2 : public ::testing::Test {
protected:
    void TearDown() override {
        // Later suites find monitors that answer at once.
        DeleteFileW(simulatedMonitorsFile);
    }
};

#pragma pack(push, 1)
struct PhysicalMonitor {
    HANDLE handle;
    WCHAR description[128];
};
#pragma pack(pop)

TEST_F(SimulatedDxva2, IsWhatThePrefixLoadsAndAnswersAsItsFileSays) {
    simulate({30, 80});
    HMODULE library = LoadLibraryExW(L"dxva2.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    ASSERT_NE(library, nullptr);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(library, path, MAX_PATH);
    EXPECT_NE(std::wstring(CharLowerW(path)).find(L"\\system32\\dxva2.dll"), std::wstring::npos) << narrowPath(path);

    using Count = BOOL(WINAPI*)(HMONITOR, DWORD*);
    using Monitors = BOOL(WINAPI*)(HMONITOR, DWORD, PhysicalMonitor*);
    using Destroy = BOOL(WINAPI*)(DWORD, PhysicalMonitor*);
    using Get = BOOL(WINAPI*)(HANDLE, BYTE, DWORD*, DWORD*, DWORD*);
    using Set = BOOL(WINAPI*)(HANDLE, BYTE, DWORD);
    auto function = [&](const char* name) { return reinterpret_cast<void (*)()>(GetProcAddress(library, name)); };
    const auto count = reinterpret_cast<Count>(function("GetNumberOfPhysicalMonitorsFromHMONITOR"));
    const auto monitors = reinterpret_cast<Monitors>(function("GetPhysicalMonitorsFromHMONITOR"));
    const auto destroy = reinterpret_cast<Destroy>(function("DestroyPhysicalMonitors"));
    const auto get = reinterpret_cast<Get>(function("GetVCPFeatureAndVCPFeatureReply"));
    const auto set = reinterpret_cast<Set>(function("SetVCPFeature"));
    ASSERT_TRUE(count && monitors && destroy && get && set);

    // Wine's own dxva2 fails every one of these with ERROR_CALL_NOT_IMPLEMENTED.
    const HMONITOR primary = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    DWORD found = 0;
    ASSERT_TRUE(count(primary, &found));
    ASSERT_EQ(found, 1u);
    PhysicalMonitor physical{};
    ASSERT_TRUE(monitors(primary, 1, &physical));
    DWORD type = 0, current = 0, maximum = 0;
    ASSERT_TRUE(get(physical.handle, 0x10, &type, &current, &maximum));
    EXPECT_EQ(current, 30u);
    EXPECT_EQ(maximum, 80u);

    EXPECT_TRUE(set(physical.handle, 0x10, 55));
    EXPECT_EQ(simulatedLevel(1), 55) << "kept in the file every process reads";
    ASSERT_TRUE(get(physical.handle, 0x10, &type, &current, &maximum));
    EXPECT_EQ(current, 55u);

    writeMonitor(1, {55, 80, 200});
    ASSERT_TRUE(get(physical.handle, 0x10, &type, &current, &maximum));
    const std::vector<LoggedCall> slow = loggedCalls(GetCurrentProcessId(), "GetVCPFeature");
    ASSERT_GE(slow.size(), 2u);
    EXPECT_GE(slow.back().tick - slow[slow.size() - 2].tick, 200u) << "a call takes the latency it is given";

    writeMonitor(1, {55, 80, 0, false});
    EXPECT_FALSE(get(physical.handle, 0x10, &type, &current, &maximum));
    EXPECT_EQ(GetLastError(), simulatedNoAnswerError);

    writeMonitor(1, {55, 80, 0, true, true});
    EXPECT_TRUE(set(physical.handle, 0x10, 10));
    EXPECT_EQ(simulatedLevel(1), 55) << "a set it ignores";
    EXPECT_TRUE(destroy(1, &physical));

    std::vector<std::string> logged;
    for (const LoggedCall& call : loggedCalls(GetCurrentProcessId())) {
        if (call.begins) logged.push_back(call.function);
    }
    EXPECT_EQ(logged, (std::vector<std::string>{"GetNumberOfPhysicalMonitorsFromHMONITOR",
                                                "GetPhysicalMonitorsFromHMONITOR", "GetVCPFeatureAndVCPFeatureReply",
                                                "SetVCPFeature", "GetVCPFeatureAndVCPFeatureReply",
                                                "GetVCPFeatureAndVCPFeatureReply", "GetVCPFeatureAndVCPFeatureReply",
                                                "SetVCPFeature", "DestroyPhysicalMonitors"}));
    FreeLibrary(library);
}

int answerMessages = 0;

LRESULT CALLBACK countAnswerMessages(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == backlightAnswersMessage) ++answerMessages;
    return DefWindowProcW(window, message, wParam, lParam);
}

// The workers of platform/win32/backlight.cpp. Each test names its displays
// with keys of its own, so a worker a test leaves hanging serves no other.
class BacklightWorkers : public SimulatedDxva2 {
protected:
    static DisplayDevice display(int number, const std::string& test) {
        return {test + "-" + std::to_string(number), "\\\\.\\DISPLAY" + std::to_string(number), number == 1};
    }

    // The answers to these tickets, waiting at most this long in all.
    static std::vector<BacklightAnswer> answersTo(std::vector<int> tickets, DWORD milliseconds) {
        std::vector<BacklightAnswer> answers;
        const ULONGLONG end = GetTickCount64() + milliseconds;
        for (ULONGLONG now = GetTickCount64(); !tickets.empty() && now < end; now = GetTickCount64()) {
            for (const BacklightAnswer& answer : waitForBacklightAnswers(static_cast<unsigned>(end - now))) {
                std::erase(tickets, answer.ticket);
                answers.push_back(answer);
            }
        }
        return answers;
    }
};

TEST_F(BacklightWorkers, RunADisplaysCallsInTurnWith50MillisecondsAfterEachSet) {
    simulate({20, 100, 100});
    const DisplayDevice first = display(1, "in-turn");
    startBacklightFind(1, first);
    std::vector<BacklightAnswer> found = answersTo({1}, 5000);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(found[0].outcome, BacklightOutcome::answered);
    ASSERT_EQ(found[0].monitors, 1);

    // Asked at once; carried out one after another, in this order.
    startBacklightSet(2, first, 0, 40);
    startBacklightRead(3, first, 0);
    startBacklightSet(4, first, 0, 70);
    const std::vector<BacklightAnswer> answers = answersTo({2, 3, 4}, 5000);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].ticket, 2);
    EXPECT_EQ(answers[0].call, BacklightCall::set);
    EXPECT_EQ(answers[0].level, 40) << "read back";
    EXPECT_EQ(answers[0].sent, 40);
    EXPECT_EQ(answers[0].maximum, 100);
    EXPECT_EQ(answers[1].ticket, 3);
    EXPECT_EQ(answers[1].level, 40);
    EXPECT_EQ(answers[2].ticket, 4);
    EXPECT_EQ(answers[2].level, 70);
    EXPECT_EQ(simulatedLevel(1), 70);

    const std::vector<LoggedCall> calls = luminanceCalls(GetCurrentProcessId(), 1);
    ASSERT_EQ(calls.size(), 10u) << "set, its read-back, read, set, its read-back: each begins and ends";
    for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
        EXPECT_NE(calls[i].begins, calls[i + 1].begins) << "calls to one monitor never overlap: line " << i;
        if (!calls[i].begins && calls[i].function == "SetVCPFeature") {
            EXPECT_GE(calls[i + 1].tick, calls[i].tick + 50) << "the DDC/CI standard's wait after a set";
        }
    }
}

TEST_F(BacklightWorkers, AHangingMonitorHoldsUpNoOtherDisplay) {
    simulate({20, 100, 0}, {20, 100, 600000});
    const DisplayDevice first = display(1, "hanging"), second = display(2, "hanging");
    startBacklightFind(1, first);
    startBacklightFind(2, second);
    ASSERT_EQ(answersTo({1, 2}, 5000).size(), 2u);

    startBacklightRead(3, second, 0);  // never ends
    const auto secondReadUnderWay = [] {
        const std::vector<LoggedCall> calls = luminanceCalls(GetCurrentProcessId(), 2);
        return !calls.empty() && calls.back().begins;
    };
    const ULONGLONG underWayBy = GetTickCount64() + 5000;
    while (!secondReadUnderWay() && GetTickCount64() < underWayBy) pumpFor(20);
    ASSERT_TRUE(secondReadUnderWay()) << "the second monitor's read is under way before the first is asked";
    startBacklightRead(4, first, 0);
    const std::vector<BacklightAnswer> answers = answersTo({4}, 3000);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].ticket, 4);
    EXPECT_EQ(answers[0].outcome, BacklightOutcome::answered);
    EXPECT_EQ(answers[0].level, 20);
}

TEST_F(BacklightWorkers, TellTheWindowOnceWhileAnswersWait) {
    simulate({35, 100, 50});
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = countAnswerMessages;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"BacklightAnswerListener";
    RegisterClassW(&windowClass);
    mainWindow = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 windowClass.hInstance, nullptr);
    ASSERT_NE(mainWindow, nullptr);

    const DisplayDevice first = display(1, "window");
    startBacklightFind(1, first);
    startBacklightRead(2, first, 0);
    startBacklightRead(3, first, 0);
    // All three answered, none taken yet: the window was told and the monitor's
    // calls have ended (the find's and the reads' answers come from two reads).
    const auto readsEnded = [] {
        const std::vector<LoggedCall> calls = luminanceCalls(GetCurrentProcessId(), 1);
        return calls.size() >= 4 && !calls.back().begins;
    };
    const ULONGLONG answeredBy = GetTickCount64() + 10000;
    while ((!readsEnded() || answerMessages < 1) && GetTickCount64() < answeredBy) pumpFor(50);
    pumpFor(200);
    EXPECT_EQ(answerMessages, 1) << "one message while answers wait, not one per answer";
    const std::vector<BacklightAnswer> answers = takeBacklightAnswers();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2].level, 35);

    startBacklightRead(4, first, 0);
    const ULONGLONG end = GetTickCount64() + 3000;
    while (answerMessages < 2 && GetTickCount64() < end) pumpFor(50);
    EXPECT_EQ(answerMessages, 2) << "told again once the waiting ones were taken";
    EXPECT_EQ(takeBacklightAnswers().size(), 1u);
    DestroyWindow(mainWindow);
    mainWindow = nullptr;
}

// The real program looks for each display's backlight once something uses it.
class BacklightProgram : public ProgramTest {
protected:
    void TearDown() override { DeleteFileW(simulatedMonitorsFile); }
};

// The night's backlight with the real program.

std::string clockText(int minuteOfDay) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minuteOfDay / 60 % 24, minuteOfDay % 60);
    return text;
}

// Night begins at the first whole minute at least a minute away and fades in one.
std::string nightAMinuteAhead(const std::string& moreKeys) {
    // The program and this driver share Wine's time zone: local times agree.
    SYSTEMTIME now;
    GetLocalTime(&now);
    const int nowSeconds = now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
    const int nightStarts = (nowSeconds + 60 + 59) / 60;
    return "[Schedule]\r\nEnabled=Yes\r\nNight starts=" + clockText(nightStarts) + "\r\nNormal returns=" +
           clockText(nightStarts + 12 * 60) + "\r\nFade minutes=1\r\n" + moreKeys;
}

// The levels the program handed a monitor, in order.
std::vector<int> setsTo(DWORD process, int monitor) {
    std::vector<int> levels;
    for (const LoggedCall& call : luminanceCalls(process, monitor)) {
        const std::size_t value = call.rest.find("value=");
        if (call.begins && call.function == "SetVCPFeature" && value != std::string::npos)
            levels.push_back(std::stoi(call.rest.substr(value + 6)));
    }
    return levels;
}

// The window answers a message within half a second.
bool answersAtOnce(HWND window) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, &result) != 0;
}

class BacklightProgramAtNight : public BacklightProgram {
protected:
    // Until the slider stands at Night and the monitors' levels are as given
    // (-1: any), checking all along that the window answers at once.
    void waitForTheNight(int levelOne, int levelTwo) {
        const ULONGLONG end = GetTickCount64() + 200000;
        auto done = [&] {
            return sliderPosition(control(Control::brightnessSlider)) == 70 &&
                   (levelOne < 0 || simulatedLevel(1) == levelOne) && (levelTwo < 0 || simulatedLevel(2) == levelTwo);
        };
        while (!done() && GetTickCount64() < end) {
            ASSERT_TRUE(answersAtOnce(window)) << "the window did not answer within 500 ms";
            seenOne.insert(simulatedLevel(1));
            seenTwo.insert(simulatedLevel(2));
            pumpFor(150);
        }
        ASSERT_TRUE(done()) << "slider " << sliderPosition(control(Control::brightnessSlider)) << ", levels "
                            << simulatedLevel(1) << " and " << simulatedLevel(2);
    }
    // Until both monitors show these levels, at most this long.
    static bool levelsBecome(int one, int two, DWORD milliseconds) {
        const ULONGLONG end = GetTickCount64() + milliseconds;
        while ((simulatedLevel(1) != one || simulatedLevel(2) != two) && GetTickCount64() < end) pumpFor(50);
        return simulatedLevel(1) == one && simulatedLevel(2) == two;
    }

    std::set<int> seenOne, seenTwo;  // the levels the monitors showed on the way
};

TEST_F(BacklightProgramAtNight, BothMonitorsReachTheNightsLevelThroughItsStepsAndAltF9PutsThemBack) {
    simulate({80, 100, 0}, {60, 100, 300});  // the second monitor takes 300 ms a call
    writeSettingsFile(app, nightAMinuteAhead("Night backlight=30\r\n"));
    startApp();
    waitForTheNight(30, 30);

    for (const auto& [monitor, from, seen] : {std::tuple{1, 80, &seenOne}, std::tuple{2, 60, &seenTwo}}) {
        const std::vector<int> sets = setsTo(app.processId(), monitor);
        ASSERT_FALSE(sets.empty()) << monitor;
        EXPECT_EQ(sets.back(), 30) << monitor;
        EXPECT_LE(sets.size(), 30u) << monitor << ": no more than a set per step of the fade";
        EXPECT_TRUE(std::is_sorted(sets.rbegin(), sets.rend())) << monitor << ": always darker";
        int between = 0;
        for (int level : *seen) between += level > 30 && level < from ? 1 : 0;
        EXPECT_GE(between, 5) << monitor << ": the monitor showed the levels between";
    }
    const std::string stored = readSettingsFile(app);
    EXPECT_NE(stored.find("[Backlight by day]"), std::string::npos) << stored;
    EXPECT_NE(stored.find(" 0=80\r\n"), std::string::npos) << "each monitor's own level, kept:\n" << stored;
    EXPECT_NE(stored.find(" 0=60\r\n"), std::string::npos) << stored;

    pressKeys({VK_MENU, VK_F9});
    EXPECT_TRUE(levelsBecome(80, 60, 5000)) << simulatedLevel(1) << " and " << simulatedLevel(2);
    // Until the read-backs have cleared the kept levels.
    const auto keptLevelsLeft = [&] {
        const std::string stored = readSettingsFile(app);
        return stored.find("=80\r\n") != std::string::npos || stored.find("=60\r\n") != std::string::npos;
    };
    const ULONGLONG clearedBy = GetTickCount64() + 5000;
    while (keptLevelsLeft() && GetTickCount64() < clearedBy) pumpFor(100);
    const std::string after = readSettingsFile(app);
    EXPECT_EQ(after.find("=80\r\n"), std::string::npos) << "nothing left to put back:\n" << after;
    EXPECT_EQ(after.find("=60\r\n"), std::string::npos) << after;

    closeApp();
    EXPECT_EQ(simulatedLevel(1), 80);
}

TEST_F(BacklightProgramAtNight, AMonitorThatHangsHoldsNeitherTheWindowNorTheCloseOfRestore) {
    simulate({80, 100, 0}, {60, 100, 600000});
    writeSettingsFile(app, nightAMinuteAhead("Night backlight=30\r\n"));
    startApp();
    waitForTheNight(30, -1);
    EXPECT_EQ(simulatedLevel(2), 60) << "its read never ended: nothing was set";

    pressKeys({VK_MENU, VK_F9});
    EXPECT_TRUE(levelsBecome(80, 60, 5000)) << simulatedLevel(1);
    EXPECT_TRUE(answersAtOnce(window));

    const ULONGLONG before = GetTickCount64();
    const CommandRun restore = runCommand(app.exePath(), L"--restore");
    EXPECT_EQ(restore.exitCode, 0u) << restore.output;
    EXPECT_EQ(app.waitForExit(15000), 0u) << "the program ends while the call still hangs";
    EXPECT_LT(GetTickCount64() - before, 15000u);
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance);
    EXPECT_EQ(luminanceCalls(app.processId(), 2).size(), 1u) << "only the read that hangs";
}

// The settings dialog's 背光 row and --status, as a user reads them.

// The end of a display's --status line, from its number on.
std::string statusEnd(const AppSession& app, int number) {
    const std::string status = runCommand(app.exePath(), L"--status").output;
    const std::size_t at = status.find(" number=" + std::to_string(number) + " ");
    if (at == std::string::npos) return {};
    return status.substr(at + 1, status.find("\r\n", at) - at - 1);
}

// 设置 from the system menu, in front.
HWND openSettingsDialog(HWND window) {
    PostMessageW(window, WM_SYSCOMMAND, firstSystemMenuId, 0);
    HWND dialog = nullptr;
    for (const ULONGLONG end = GetTickCount64() + 5000; !dialog && GetTickCount64() < end; pumpFor(50))
        dialog = shownOwnedWindow(window, settingsDialogClassName);
    if (!dialog) return nullptr;
    SetForegroundWindow(dialog);
    pumpFor(300);
    return dialog;
}

// Escape, which is Cancel; whether the dialog went.
bool escapeSettingsDialog(HWND window) {
    pressKey(VK_ESCAPE);
    const ULONGLONG end = GetTickCount64() + 5000;
    while (shownOwnedWindow(window, settingsDialogClassName) && GetTickCount64() < end) pumpFor(50);
    return shownOwnedWindow(window, settingsDialogClassName) == nullptr;
}

// The 背光 row: enabled or greyed, the slider's position (— with no thumb), its value, the reason.
std::wstring backlightRow(HWND dialog) {
    const HWND slider = dialogItem(dialog, DialogControl::backlightSlider);
    const bool thumb = (GetWindowLongPtrW(slider, GWL_STYLE) & TBS_NOTHUMB) == 0;
    return std::wstring(IsWindowEnabled(slider) ? L"enabled " : L"greyed ") +
           (thumb ? std::to_wstring(sliderPosition(slider)) : L"—") + L" [" +
           windowText(dialogItem(dialog, DialogControl::backlightValue)) + L"] " +
           windowText(dialogItem(dialog, DialogControl::backlightReason));
}

// What runs in a process: its threads, and whether a module is loaded.
int threadsOf(DWORD process) {
    int threads = 0;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        threads += entry.th32OwnerProcessID == process;
    CloseHandle(snapshot);
    return threads;
}

bool loads(DWORD process, const wchar_t* module) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    MODULEENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Module32FirstW(snapshot, &entry); more && !found; more = Module32NextW(snapshot, &entry))
        found = lstrcmpiW(entry.szModule, module) == 0;
    CloseHandle(snapshot);
    return found;
}

// The shortcut every start makes, named by the window's title.
std::wstring desktopShortcut() {
    PWSTR path = nullptr;
    std::wstring link;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &path)))
        link = std::wstring(path) + L"\\澄晖屏幕亮度调节器v1.0.lnk";
    CoTaskMemFree(path);
    return link;
}

TEST_F(BacklightProgram, APlainStartReachesNoMonitorAndTheSettingsDialogReadsThemWhileTheWindowKeepsAnswering) {
    simulate({40, 100, 1500}, {60, 100, 600000});
    // The desktop shortcut is the start's last step, after the one that would look for the monitors.
    const std::wstring link = desktopShortcut();
    DeleteFileW(link.c_str());
    startApp();
    const ULONGLONG startedBy = GetTickCount64() + 20000;
    while (GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES && GetTickCount64() < startedBy) pumpFor(50);
    ASSERT_NE(GetFileAttributesW(link.c_str()), INVALID_FILE_ATTRIBUTES) << "the start did not end";
    EXPECT_EQ(threadsOf(app.processId()), 1) << "no worker runs for a monitor: under Wine each costs about a megabyte";
    pumpFor(500);  // an absence: a call on its way would be in the log by now
    EXPECT_TRUE(loggedCalls(app.processId()).empty()) << "nothing uses the backlights yet";
    EXPECT_FALSE(loads(app.processId(), L"dxva2.dll"));
    EXPECT_FALSE(loads(app.processId(), L"setupapi.dll"));

    // The settings dialog's 背光 row uses them: they are looked for now, and
    // while the slow monitor is read the window answers at once every time.
    const HWND dialog = openSettingsDialog(window);
    ASSERT_NE(dialog, nullptr) << "the settings dialog";
    const ULONGLONG end = GetTickCount64() + 2000;
    while (GetTickCount64() < end) {
        DWORD_PTR result = 0;
        EXPECT_NE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, &result), 0)
            << "the window did not answer within 500 ms";
        pumpFor(100);
    }
    const auto slowRead = [&] {
        const std::vector<LoggedCall> slow = luminanceCalls(app.processId(), 1);
        return slow.size() == 2 && slow[1].rest.find("ok current=40") != std::string::npos;
    };
    for (const ULONGLONG readBy = GetTickCount64() + 10000; !slowRead() && GetTickCount64() < readBy;) pumpFor(50);
    EXPECT_TRUE(slowRead()) << "the slow monitor was read";
    const std::vector<LoggedCall> hanging = luminanceCalls(app.processId(), 2);
    ASSERT_EQ(hanging.size(), 1u);
    EXPECT_TRUE(hanging[0].begins) << "its read has begun and not ended";
    EXPECT_TRUE(loads(app.processId(), L"dxva2.dll"));
    EXPECT_EQ(simulatedLevel(1), 40) << "looking sets nothing";
    EXPECT_EQ(simulatedLevel(2), 60);
    EXPECT_TRUE(escapeSettingsDialog(window));

    closeApp();  // exits, with 0 and the ramp back, while the hanging call is still on its way
    EXPECT_EQ(luminanceCalls(app.processId(), 2).size(), 1u);
}

// Wine's own dxva2, for the program alone: an application's DLL override.
class BacklightProgramWithWinesDxva2 : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        const std::wstring exe = app.exePath();
        key = L"Software\\Wine\\AppDefaults\\" + exe.substr(exe.find_last_of(L'\\') + 1) + L"\\DllOverrides";
        HKEY overrides = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &overrides,
                                  nullptr),
                  ERROR_SUCCESS);
        const wchar_t builtin[] = L"builtin";
        RegSetValueExW(overrides, L"dxva2", 0, REG_SZ, reinterpret_cast<const BYTE*>(builtin), sizeof builtin);
        RegCloseKey(overrides);
        simulate({80, 100, 0}, {60, 100, 0});
    }
    void TearDown() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
        DeleteFileW(simulatedMonitorsFile);
    }
    std::wstring key;
};

TEST_F(BacklightProgramWithWinesDxva2, ANightWithABacklightLevelChangesNothingButTheRamp) {
    writeSettingsFile(app, nightAMinuteAhead("Night backlight=30\r\n"));
    startApp();
    const ULONGLONG end = GetTickCount64() + 200000;
    while (sliderPosition(control(Control::brightnessSlider)) != 70 && GetTickCount64() < end) {
        ASSERT_TRUE(answersAtOnce(window));
        pumpFor(300);
    }
    pumpFor(1000);
    EXPECT_EQ(sliderPosition(control(Control::brightnessSlider)), 70);
    EXPECT_LE(rampDistance(readDisplayRamp(), expectedRamp(captured, -15, -15, -15)), displayTolerance);
    EXPECT_TRUE(loggedCalls(app.processId()).empty()) << "the simulated monitors were never reached";
    EXPECT_EQ(simulatedLevel(1), 80);
    const std::string stored = readSettingsFile(app);
    EXPECT_EQ(stored.find("[Original backlight]"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("[Backlight by day]"), std::string::npos) << stored;
    EXPECT_TRUE(IsWindowEnabled(window)) << "no message box";

    pressKeys({VK_MENU, VK_F9});
    EXPECT_TRUE(waitForRamp(captured));
    closeApp();
}

TEST_F(BacklightProgramWithWinesDxva2, TheBacklightSliderIsGreyedWithItsReasonAndStatusSaysNone) {
    startApp();
    // Until the search for backlights has ended.
    const ULONGLONG searchedBy = GetTickCount64() + 10000;
    while (statusEnd(app, 1) != "number=1 correction=0 left-alone=no backlight=none" && GetTickCount64() < searchedBy)
        pumpFor(100);
    EXPECT_EQ(statusEnd(app, 1), "number=1 correction=0 left-alone=no backlight=none");
    EXPECT_EQ(statusEnd(app, 2), "number=2 correction=0 left-alone=no backlight=none");
    const CommandRun run = runCommand(app.exePath(), L"--backlight 1 50");
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.output,
              "显示器 1（\\\\.\\DISPLAY1）的背光无法调节：它不支持 DDC/CI，或在其菜单中关闭了\r\n");

    const HWND dialog = openSettingsDialog(window);
    ASSERT_NE(dialog, nullptr) << "the settings dialog";
    EXPECT_EQ(backlightRow(dialog), L"greyed — [—] 此显示器不支持 DDC/CI，或在其菜单中关闭了") << "no level that reads as 0 %";
    takeScreenshot("settings_dialog_backlight_plain_wine");
    EXPECT_TRUE(escapeSettingsDialog(window));
    EXPECT_TRUE(loggedCalls(app.processId()).empty()) << "the simulated monitors were never reached";
    EXPECT_EQ(simulatedLevel(1), 80);
    EXPECT_EQ(readSettingsFile(app).find("[Original backlight]"), std::string::npos);
    closeApp();
}

// The controls of the backlight with the real program: the command, --status
// and the settings dialog's 背光 row.
class BacklightProgramControls : public BacklightProgram {
protected:
    CommandRun command(const std::wstring& arguments) { return runCommand(app.exePath(), arguments); }
    std::string status(int number) { return statusEnd(app, number); }
    // Until the display's --status line ends so, at most this long.
    bool statusBecomes(int number, const std::string& end, DWORD milliseconds = 5000) {
        const ULONGLONG until = GetTickCount64() + milliseconds;
        while (status(number) != end && GetTickCount64() < until) pumpFor(100);
        return status(number) == end;
    }
    static bool levelBecomes(int monitor, int level, DWORD milliseconds = 5000) {
        const ULONGLONG end = GetTickCount64() + milliseconds;
        while (simulatedLevel(monitor) != level && GetTickCount64() < end) pumpFor(50);
        return simulatedLevel(monitor) == level;
    }
    void openDialog() {
        dialog = openSettingsDialog(window);
        ASSERT_NE(dialog, nullptr) << "the settings dialog";
    }
    void cancelDialog() { EXPECT_TRUE(escapeSettingsDialog(window)) << "Escape is Cancel"; }
    HWND item(DialogControl control) const { return dialogItem(dialog, control); }
    std::wstring row() const { return backlightRow(dialog); }

    HWND dialog = nullptr;
};

TEST_F(BacklightProgramControls, TheCommandAndTheSliderSetEachDisplaysMonitorAndStatusShowsIt) {
    simulate({40, 100, 0}, {60, 80, 0});
    startApp();
    ASSERT_TRUE(statusBecomes(1, "number=1 correction=0 left-alone=no backlight=40"));
    EXPECT_EQ(status(2), "number=2 correction=0 left-alone=no backlight=75") << "60 of its own 0..80";

    CommandRun run = command(L"--backlight 1 30");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, "显示器 1（\\\\.\\DISPLAY1）的背光正在设为 30%\r\n");
    run = command(L"/BACKLIGHT \\\\.\\display2 100");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, "显示器 2（\\\\.\\DISPLAY2）的背光正在设为 100%\r\n");
    EXPECT_TRUE(levelBecomes(1, 30)) << simulatedLevel(1);
    EXPECT_TRUE(levelBecomes(2, 80)) << simulatedLevel(2);
    EXPECT_EQ(setsTo(app.processId(), 1), std::vector<int>{30});
    EXPECT_EQ(setsTo(app.processId(), 2), std::vector<int>{80});
    EXPECT_TRUE(statusBecomes(1, "number=1 correction=0 left-alone=no backlight=30"));
    EXPECT_EQ(status(2), "number=2 correction=0 left-alone=no backlight=100");
    run = command(L"--backlight 1 101");
    EXPECT_EQ(run.exitCode, 2u);
    EXPECT_EQ(run.output, "--backlight 的数值超出范围 0..100：101\r\n用法见 澄晖屏幕亮度调节器v1.0.exe --help\r\n");

    openDialog();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(row(), L"enabled 30 [30%] ");
    pressKeys({VK_MENU, 'B'});
    EXPECT_TRUE(hasFocus(item(DialogControl::backlightSlider))) << "Alt+B reaches the slider";
    pressKey(VK_NEXT);
    pressKey(VK_NEXT);
    EXPECT_EQ(sliderPosition(item(DialogControl::backlightSlider)), 50);
    EXPECT_EQ(windowText(item(DialogControl::backlightValue)), L"50%");
    EXPECT_TRUE(levelBecomes(1, 50)) << "live: " << simulatedLevel(1);
    EXPECT_TRUE(statusBecomes(1, "number=1 correction=0 left-alone=no backlight=50"));
    pressKeys({VK_MENU, 'S'});
    pressKey(VK_DOWN);
    EXPECT_EQ(row(), L"enabled 100 [100%] ") << "the second display's own";
    takeScreenshot("settings_dialog_backlight");
    cancelDialog();
    EXPECT_TRUE(levelBecomes(1, 30)) << "Cancel asks for the level from before: " << simulatedLevel(1);
    EXPECT_EQ(simulatedLevel(2), 80) << "not moved, not asked";
    EXPECT_EQ(setsTo(app.processId(), 2), std::vector<int>{80});

    closeApp();
    EXPECT_EQ(simulatedLevel(1), 30) << "a close leaves the backlight where it is";
}

TEST_F(BacklightProgramControls, ASilentMonitorIsMarkedWhileTheWindowKeepsAnsweringASlowOne) {
    simulate({40, 100, 300}, {60, 100, 300, false});
    startApp();
    status(1);  // the first use: the monitors are looked for now
    // The silent one is asked again, each try 300 ms and 50 ms after the last,
    // until its tries have failed for 5 s; the window answers all along.
    const auto failingFor = [&] {
        const std::vector<LoggedCall> calls = luminanceCalls(app.processId(), 2);
        return calls.size() < 2 ? 0ULL : calls.back().tick - calls.front().tick;
    };
    const ULONGLONG end = GetTickCount64() + 15000;
    while (failingFor() < 5000 && GetTickCount64() < end) {
        EXPECT_TRUE(answersAtOnce(window)) << "the window did not answer within 500 ms";
        pumpFor(100);
    }
    EXPECT_GT(luminanceCalls(app.processId(), 2).size() / 2, 5u) << "asked again, not given up after two tries";
    EXPECT_EQ(status(1), "number=1 correction=0 left-alone=no backlight=40");
    EXPECT_EQ(status(2), "number=2 correction=0 left-alone=no backlight=none");
    const CommandRun run = command(L"--backlight 2 50");
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.output, "显示器 2（\\\\.\\DISPLAY2）的背光无法调节：它没有应答（请在显示器自己的菜单中打开 DDC/CI，"
                          "或改用能传递 DDC/CI 的线缆、扩展坞；显示器变化后会再试）\r\n");

    openDialog();
    ASSERT_FALSE(HasFatalFailure());
    pressKeys({VK_MENU, 'S'});
    pressKey(VK_DOWN);
    EXPECT_EQ(row(), L"greyed — [—] 此显示器没有应答：请在它自己的菜单中打开 DDC/CI，或改用能传递 DDC/CI 的线缆、扩展坞");
    takeScreenshot("settings_dialog_backlight_silent");

    // The slow monitor's slider swept by keyboard across its range: the
    // dialog answers at once after every key, and the monitor gets a few sets.
    pressKeys({VK_MENU, 'S'});
    pressKey(VK_UP);
    pressKeys({VK_MENU, 'B'});
    pressKey(VK_HOME);
    for (int step = 0; step < 10; ++step) {
        pressKey(VK_NEXT);
        EXPECT_TRUE(answersAtOnce(dialog)) << "after step " << step;
    }
    EXPECT_EQ(sliderPosition(item(DialogControl::backlightSlider)), 100);
    EXPECT_TRUE(levelBecomes(1, 100, 8000)) << simulatedLevel(1);
    const std::vector<int> sets = setsTo(app.processId(), 1);
    EXPECT_LT(sets.size(), 11u) << "fewer sets than positions";
    EXPECT_EQ(row(), L"enabled 100 [100%] ");
    EXPECT_TRUE(setsTo(app.processId(), 2).empty()) << "the silent monitor is never set";
    pressKey(VK_RETURN);  // OK: the monitor keeps its level
    pumpFor(500);
    closeApp();
    EXPECT_EQ(simulatedLevel(1), 100);
}

// DDC/CI links drop messages, some often: a monitor that drops every second
// one still takes each level asked and stays available.
TEST_F(BacklightProgramControls, AMonitorThatDropsEverySecondMessageKeepsItsLevelAndStaysAvailable) {
    simulate({70, 100, 0, true, false, 2}, {60, 100, 0});
    startApp();
    ASSERT_TRUE(statusBecomes(1, "number=1 correction=0 left-alone=no backlight=70"));

    for (const int level : {30, 55}) {
        const CommandRun run = command(L"--backlight 1 " + std::to_wstring(level));
        EXPECT_EQ(run.exitCode, 0u) << run.output;
        EXPECT_EQ(run.output, "显示器 1（\\\\.\\DISPLAY1）的背光正在设为 " + std::to_string(level) + "%\r\n");
        EXPECT_TRUE(levelBecomes(1, level)) << simulatedLevel(1);
        EXPECT_TRUE(statusBecomes(1, "number=1 correction=0 left-alone=no backlight=" + std::to_string(level)))
            << "still available, at the level it took";
        EXPECT_TRUE(answersAtOnce(window));
    }
    int failed = 0;
    for (const LoggedCall& call : luminanceCalls(app.processId(), 1))
        failed += !call.begins && call.rest.find("failed") != std::string::npos;
    EXPECT_GE(failed, 3) << "the link did drop messages on the way";
    EXPECT_NE(readSettingsFile(app).find(" 0=70\r\n"), std::string::npos) << "its own level, from before the first change";

    openDialog();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(row(), L"enabled 55 [55%] ");
    cancelDialog();
    closeApp();
}

// --restore to the running program answers once the monitors are back or have
// had their 3 s, naming the one that is not; meanwhile the window answers.
TEST_F(BacklightProgramControls, RestoreNamesAMonitorThatDidNotComeBackWhileTheWindowKeepsAnswering) {
    simulate({70, 100, 0}, {60, 100, 0});
    startApp();
    ASSERT_TRUE(statusBecomes(2, "number=2 correction=0 left-alone=no backlight=60"));
    EXPECT_EQ(command(L"--backlight 1 30").exitCode, 0u);
    EXPECT_EQ(command(L"--backlight 2 30").exitCode, 0u);
    ASSERT_TRUE(levelBecomes(1, 30));
    ASSERT_TRUE(levelBecomes(2, 30));
    ASSERT_TRUE(statusBecomes(2, "number=2 correction=0 left-alone=no backlight=30"));
    writeMonitor(2, {30, 100, 600000});  // from now on every call to it hangs

    const ULONGLONG before = GetTickCount64();
    CommandProcess restore(app.exePath(), L"--restore");
    // The answer waits up to 3 s for the monitors; the window keeps answering.
    while (restore.running() && GetTickCount64() - before < 2500) {
        EXPECT_TRUE(answersAtOnce(window)) << "the window did not answer within 500 ms";
        pumpFor(100);
    }
    std::string output;
    EXPECT_TRUE(restore.readOutput(output));
    EXPECT_EQ(restore.waitForExit(), 1u) << output;
    EXPECT_LT(GetTickCount64() - before, 15000u);
    EXPECT_NE(output.find("\\\\.\\DISPLAY2：没有应答，背光亮度留待下次恢复\r\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("DISPLAY1："), std::string::npos) << "the one that came back is not named:\n" << output;
    EXPECT_EQ(simulatedLevel(1), 70);
    EXPECT_EQ(app.waitForExit(15000), 0u) << "the program ends while the call still hangs";
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance);
    const std::string stored = readSettingsFile(app);
    EXPECT_NE(stored.find(" 0=60\r\n"), std::string::npos) << "kept for the next --restore:\n" << stored;
}

}  // namespace
