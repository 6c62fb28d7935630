// What ramp_write_log.dll, hooked into the program, shares with the driver: every
// SetDeviceGammaRamp the program's executable makes, with the device context it
// names. Wine writes every display's context to the one X ramp; this log shows
// which context the program wrote, and what, before Wine merges them.
#pragma once

#include <windows.h>

inline constexpr wchar_t rampWriteLogName[] = L"Local\\brightness-e2e-ramp-write-log";

struct RampWrite {
    ULONG64 dc;
    WORD ramp[3][256];
};

struct RampWriteLog {
    LONG installed;
    LONG count;  // writes made; only the first `capacity` are kept
    static constexpr LONG capacity = 64;
    RampWrite writes[capacity];
};
