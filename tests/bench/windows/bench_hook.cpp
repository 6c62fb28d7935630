// Loaded into a program by a WH_GETMESSAGE hook that the bench driver sets on
// its window's thread. It counts, for the idle measurement:
//  - timers: the WM_TIMER messages the thread takes from its queue (a timer
//    with or without a callback arrives this way);
//  - display reads and writes: calls of GetDeviceGammaRamp/SetDeviceGammaRamp
//    from the program's executable, by pointing its import table entries at
//    counting wrappers.
// Relay tracing under Wine would also see these calls, but it slows every call
// it logs and its output has to be parsed; the hook costs the program nothing
// between the events it counts.
#include <windows.h>

#include "bench_counters.h"

namespace {

BenchSlot* slot = nullptr;
HANDLE mapping = nullptr;

using RampFunction = BOOL(WINAPI*)(HDC, LPVOID);
RampFunction realGet = nullptr;
RampFunction realSet = nullptr;

BOOL WINAPI countedGet(HDC dc, LPVOID ramp) {
    InterlockedIncrement(&slot->rampReads);
    return realGet(dc, ramp);
}

BOOL WINAPI countedSet(HDC dc, LPVOID ramp) {
    InterlockedIncrement(&slot->rampWrites);
    return realSet(dc, ramp);
}

void patchImports() {
    HMODULE gdi = GetModuleHandleW(L"gdi32.dll");
    if (!gdi) return;
    realGet = reinterpret_cast<RampFunction>(reinterpret_cast<void*>(GetProcAddress(gdi, "GetDeviceGammaRamp")));
    realSet = reinterpret_cast<RampFunction>(reinterpret_cast<void*>(GetProcAddress(gdi, "SetDeviceGammaRamp")));
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!directory.VirtualAddress) return;
    for (auto* import = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress); import->Name;
         ++import) {
        // Entries are told by the address they were bound to, whatever the DLL's name.
        for (auto* thunk = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk); thunk->u1.Function;
             ++thunk) {
            ULONG_PTR replacement = 0;
            if (realGet && thunk->u1.Function == reinterpret_cast<ULONG_PTR>(realGet))
                replacement = reinterpret_cast<ULONG_PTR>(&countedGet);
            if (realSet && thunk->u1.Function == reinterpret_cast<ULONG_PTR>(realSet))
                replacement = reinterpret_cast<ULONG_PTR>(&countedSet);
            if (!replacement) continue;
            DWORD previous = 0;
            if (VirtualProtect(&thunk->u1.Function, sizeof(ULONG_PTR), PAGE_READWRITE, &previous)) {
                thunk->u1.Function = replacement;
                VirtualProtect(&thunk->u1.Function, sizeof(ULONG_PTR), previous, &previous);
            }
        }
    }
}

// Runs once, in the hooked thread of the program, at the first message it takes.
void install() {
    mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, benchCountersName);
    if (!mapping) return;
    auto* counters = static_cast<BenchCounters*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (!counters) return;
    const LONG self = static_cast<LONG>(GetCurrentProcessId());
    for (BenchSlot& candidate : counters->slots) {
        if (candidate.processId == self || InterlockedCompareExchange(&candidate.processId, self, 0) == 0) {
            slot = &candidate;
            break;
        }
    }
    if (!slot) return;
    patchImports();
    InterlockedExchange(&slot->installed, 1);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK benchGetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
    static bool tried = false;
    if (!tried) {
        tried = true;
        install();
    }
    if (slot && code == HC_ACTION && wParam == PM_REMOVE && reinterpret_cast<const MSG*>(lParam)->message == WM_TIMER)
        InterlockedIncrement(&slot->timers);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
