// Loaded into the program by a WH_GETMESSAGE hook the driver sets on the program's
// window thread. It points the executable's import of SetDeviceGammaRamp at a
// wrapper that logs the device context and the ramp into a shared mapping, then
// calls the real function. Test-only: the release never sees it.
#include "ramp_write_log.h"

#include <cstring>

namespace {

RampWriteLog* logged = nullptr;

using RampFunction = BOOL(WINAPI*)(HDC, LPVOID);
RampFunction realSet = nullptr;

BOOL WINAPI loggedSet(HDC dc, LPVOID ramp) {
    const LONG at = InterlockedIncrement(&logged->count) - 1;
    if (at < RampWriteLog::capacity) {
        logged->writes[at].dc = reinterpret_cast<ULONG64>(dc);
        std::memcpy(logged->writes[at].ramp, ramp, sizeof logged->writes[at].ramp);
    }
    return realSet(dc, ramp);
}

void patchImports() {
    HMODULE gdi = GetModuleHandleW(L"gdi32.dll");
    if (!gdi) return;
    realSet = reinterpret_cast<RampFunction>(reinterpret_cast<void*>(GetProcAddress(gdi, "SetDeviceGammaRamp")));
    if (!realSet) return;
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!directory.VirtualAddress) return;
    for (auto* import = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress); import->Name;
         ++import) {
        for (auto* thunk = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk); thunk->u1.Function;
             ++thunk) {
            if (thunk->u1.Function != reinterpret_cast<ULONG_PTR>(realSet)) continue;
            DWORD previous = 0;
            if (VirtualProtect(&thunk->u1.Function, sizeof(ULONG_PTR), PAGE_READWRITE, &previous)) {
                thunk->u1.Function = reinterpret_cast<ULONG_PTR>(&loggedSet);
                VirtualProtect(&thunk->u1.Function, sizeof(ULONG_PTR), previous, &previous);
                InterlockedExchange(&logged->installed, 1);
            }
        }
    }
}

void install() {
    HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, rampWriteLogName);
    if (!mapping) return;
    logged = static_cast<RampWriteLog*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (logged) patchImports();
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK rampWriteLogHook(int code, WPARAM wParam, LPARAM lParam) {
    static bool tried = false;
    if (!tried) {
        tried = true;
        install();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
