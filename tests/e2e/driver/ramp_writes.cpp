/*
 * Creates the named shared mapping that ramp_write_log.dll opens from inside the program, loads
 * that dll from the driver's own folder, and sets its hook on the program's window thread. The log
 * is then read straight from the mapping. The mapping must exist before hookInto, because the dll
 * tries to open it only once and gives up if it is absent. forget restarts the log, taken copies
 * the kept entries, takenBy filters them by device context, and waitForWrites polls until enough
 * have arrived.
 */
#include "ramp_writes.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app_process.h"

RampWrites::RampWrites() {
    mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(RampWriteLog),
                                  rampWriteLogName);
    if (mapping_) log_ = static_cast<RampWriteLog*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    // Keeps the path up to and including its last backslash, e.g. C:\t\driver.exe gives C:\t\;
    // with no backslash npos + 1 wraps to 0 and the folder is empty.
    folder.resize(folder.find_last_of(L'\\') + 1);
    dll_ = LoadLibraryW((folder + L"ramp_write_log.dll").c_str());
}

RampWrites::~RampWrites() {
    if (hook_) UnhookWindowsHookEx(hook_);
    if (log_) UnmapViewOfFile(log_);
    if (mapping_) CloseHandle(mapping_);
    if (dll_) FreeLibrary(dll_);
}

bool RampWrites::hookInto(HWND window) {
    if (!log_ || !dll_) return false;
    const auto procedure =
        reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(dll_, "rampWriteLogHook")));
    // Hooks only the window's thread; a null procedure leaves hook_ null, so the loop below does
    // not run and false is returned.
    hook_ = procedure ? SetWindowsHookExW(WH_GETMESSAGE, procedure, dll_, GetWindowThreadProcessId(window, nullptr))
                      : nullptr;
    const DWORD end = GetTickCount() + 5000;
    // Posts WM_NULL so the WH_GETMESSAGE hook fires even on an idle program, for up to 5 s; the
    // signed difference keeps the deadline right across a tick-count wrap.
    while (hook_ && !log_->installed && static_cast<LONG>(end - GetTickCount()) > 0) {
        PostMessageW(window, WM_NULL, 0, 0);
        pumpFor(50);
    }
    return hook_ && log_->installed;
}

void RampWrites::forget() {
    // Needs a mapped log; the dll then writes from slot 0 again, overwriting old entries rather
    // than clearing them.
    InterlockedExchange(&log_->count, 0);
}

std::vector<RampWrites::Write> RampWrites::taken() const {
    std::vector<Write> writes;
    // The count keeps rising past capacity, e.g. 70 writes leave 64 entries.
    const LONG count = std::min<LONG>(log_->count, RampWriteLog::capacity);
    for (LONG i = 0; i < count; ++i) {
        Write write{log_->writes[i].dc, {}};
        std::memcpy(write.ramp.data(), log_->writes[i].ramp, sizeof log_->writes[i].ramp);
        writes.push_back(write);
    }
    return writes;
}

std::vector<RampWrites::Write> RampWrites::takenBy(ULONG64 dc) const {
    std::vector<Write> writes = taken();
    std::erase_if(writes, [dc](const Write& write) { return write.dc != dc; });
    return writes;
}

std::vector<RampWrites::Write> RampWrites::waitForWrites(ULONG64 dc, std::size_t count, DWORD milliseconds) const {
    // Polls every 20 ms while pumping messages; on timeout it returns what this context has, which
    // may be fewer than count.
    const DWORD end = GetTickCount() + milliseconds;
    while (takenBy(dc).size() < count && static_cast<LONG>(end - GetTickCount()) > 0) pumpFor(20);
    return takenBy(dc);
}
