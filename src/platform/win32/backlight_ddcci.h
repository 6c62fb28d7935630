#pragma once
// External monitors' luminance over DDC/CI: the Monitor Configuration API of
// dxva2.dll, loaded from the system folder on first use (it is no KnownDLL;
// imported, it would be looked for beside the executable first).
#include <windows.h>

#include "platform/backlight.h"

inline constexpr BYTE luminanceCode = 0x10;  // VCP code (MCCS)

// PHYSICAL_MONITOR as physicalmonitorenumerationapi.h declares it, packed.
#pragma pack(push, 1)
struct PhysicalMonitor {
    HANDLE handle;
    WCHAR description[128];
};
#pragma pack(pop)

struct MonitorConfiguration {
    BOOL(WINAPI* countOf)(HMONITOR, DWORD*) = nullptr;
    BOOL(WINAPI* monitorsOf)(HMONITOR, DWORD, PhysicalMonitor*) = nullptr;
    BOOL(WINAPI* destroy)(DWORD, PhysicalMonitor*) = nullptr;
    BOOL(WINAPI* getFeature)(HANDLE, BYTE, DWORD* type, DWORD* current, DWORD* maximum) = nullptr;
    BOOL(WINAPI* setFeature)(HANDLE, BYTE, DWORD) = nullptr;
    bool complete() const { return countOf && monitorsOf && destroy && getFeature && setFeature; }
};

// Loaded once, by whichever worker needs it first.
const MonitorConfiguration& monitorConfiguration();

// What a failed call's error says of the monitor.
BacklightOutcome outcomeOfFailure(DWORD error);
