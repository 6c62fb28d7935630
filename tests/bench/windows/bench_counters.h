#pragma once
// What the hook DLL counts inside a program, shared with the bench driver
// through a named mapping: one slot per hooked process.
#include <windows.h>

constexpr wchar_t benchCountersName[] = L"Local\\ChenghuiBenchCounters";
constexpr int benchSlots = 8;

struct BenchSlot {
    volatile LONG processId;      // 0: free
    volatile LONG installed;      // the counters below are live
    volatile LONG timers;         // WM_TIMER messages the program took from its queue
    volatile LONG rampReads;      // GetDeviceGammaRamp calls
    volatile LONG rampWrites;     // SetDeviceGammaRamp calls
};

struct BenchCounters {
    BenchSlot slots[benchSlots];
};
