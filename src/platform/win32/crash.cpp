// A crash still gives the screen its ramps back.
#include "platform/crash.h"

#include <windows.h>

#include <atomic>
#include <exception>

#include "platform/win32/text.h"

namespace {

// Ready to be written as they are: a dying process may have no heap to spare,
// so nothing here is allocated when it is used.
struct KeptRamp {
    bool wholeScreen;
    wchar_t deviceName[CCHDEVICENAME];
    WORD ramp[768];
};
constexpr int mostKept = 16;
KeptRamp kept[mostKept];
std::atomic<int> keptCount{0};
std::atomic_flag ran = ATOMIC_FLAG_INIT;

void writeKeptRamps() {
    if (ran.test_and_set()) return;
    const int count = keptCount.load();
    for (int i = 0; i < count; ++i) {
        KeptRamp& entry = kept[i];
        HDC dc = entry.wholeScreen ? GetDC(nullptr) : CreateDCW(L"DISPLAY", entry.deviceName, nullptr, nullptr);
        if (!dc) continue;
        SetDeviceGammaRamp(dc, entry.ramp);
        if (entry.wholeScreen) {
            ReleaseDC(nullptr, dc);
        } else {
            DeleteDC(dc);
        }
    }
}

LONG WINAPI onUnhandledException(EXCEPTION_POINTERS*) {
    writeKeptRamps();
    return EXCEPTION_CONTINUE_SEARCH;  // the system's own crash handling goes on
}

[[noreturn]] void onTerminate() {
    writeKeptRamps();
    // Straight to the system's crash handling: no runtime dialog, no handler of ours again.
    RaiseFailFastException(nullptr, nullptr, 0);
    TerminateProcess(GetCurrentProcess(), 3);
    for (;;) Sleep(INFINITE);
}

}  // namespace

void keepRampsForCrash(const std::vector<RampToRestore>& ramps) {
    // Nothing is written from here while it changes.
    keptCount.store(0);
    int count = 0;
    for (const RampToRestore& ramp : ramps) {
        if (count == mostKept) break;
        KeptRamp& entry = kept[count];
        entry.wholeScreen = ramp.displayName.empty();
        lstrcpynW(entry.deviceName, widen(ramp.displayName).c_str(), CCHDEVICENAME);
        std::copy(ramp.ramp.begin(), ramp.ramp.end(), entry.ramp);
        ++count;
    }
    keptCount.store(count);
}

void restoreRampsOnCrash() {
    // A stack overflow leaves no stack for the handler unless some is kept back.
    ULONG reserve = 64 * 1024;
    SetThreadStackGuarantee(&reserve);
    SetUnhandledExceptionFilter(onUnhandledException);
    std::set_terminate(onTerminate);
}
