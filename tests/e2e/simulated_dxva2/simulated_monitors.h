#pragma once
#include <windows.h>
// The simulated dxva2.dll's monitors: where their state and the log of calls
// live in the test prefix, shared by the DLL and the tests that set it up and
// read what happened. A file, so that every process agrees on the monitors.
//
// monitors.ini has a section per monitor, [Monitor 1] for \\.\DISPLAY1 and
// [Monitor 2] for \\.\DISPLAY2 (one physical monitor each), with the keys
//   Level=50        its luminance (VCP 0x10) now
//   Maximum=100     its own maximum
//   Latency=0       milliseconds each Get and Set takes (a large one: it hangs)
//   Answers=1       0: every Get and Set fails, after its latency, as an I2C error
//   IgnoresSets=0   1: a Set succeeds and the level stays
//   DropsEvery=0    N: every Nth Get or Set to it fails, after its latency, as
//                   an I2C error (a flaky link); 2 drops every second message
//   Messages=0      the Gets and Sets it has had, counted for DropsEvery
// (the values shown are what a missing key means).
//
// calls.log gets a line when each call begins and one when it ends:
//   <ms> <process id> <thread id> begin <function> monitor=<n> [value=<v>]
//   <ms> <process id> <thread id> end <function> monitor=<n> ok|failed [current=<c> maximum=<m>|count=<k>]
// where <ms> is simulatedClockMilliseconds(), the same in every process.
inline constexpr wchar_t simulatedMonitorsFolder[] = L"C:\\simulated-dxva2";
inline constexpr wchar_t simulatedMonitorsFile[] = L"C:\\simulated-dxva2\\monitors.ini";
inline constexpr wchar_t simulatedCallsLog[] = L"C:\\simulated-dxva2\\calls.log";
// The error of a monitor that does not answer (ERROR_GRAPHICS_I2C_ERROR_TRANSMITTING_DATA).
inline constexpr unsigned long simulatedNoAnswerError = 0xC0262582;

// The performance counter in milliseconds: the tick count moves in steps of
// about 16 ms, too coarse for the 50 ms after a set.
inline unsigned long long simulatedClockMilliseconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<unsigned long long>(now.QuadPart / frequency.QuadPart * 1000 +
                                           now.QuadPart % frequency.QuadPart * 1000 / frequency.QuadPart);
}
