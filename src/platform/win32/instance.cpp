// One instance per user session, and the hand-over from a second start.
#include "platform/instance.h"

#include <windows.h>

#include "platform/win32/identifiers.h"

namespace {

// Held for the life of the process; Windows lets go of it when the process ends,
// however it ends.
HANDLE instanceMutex = nullptr;

}  // namespace

bool claimSingleInstance() {
    instanceMutex = CreateMutexW(nullptr, FALSE, instanceMutexName);
    if (!instanceMutex) return true;  // no way to tell: better a second copy than none
    // The owner of a mutex that was killed leaves it abandoned: ours to take.
    const DWORD waited = WaitForSingleObject(instanceMutex, 0);
    return waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

bool showRunningInstance() {
    const UINT showRequest = RegisterWindowMessageW(showRequestMessageName);
    // The running instance may still be making its window.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (HWND window = FindWindowW(mainWindowClassName, nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            // This process was just started by the user and may pass the
            // foreground on; the running one could not take it by itself.
            AllowSetForegroundWindow(owner);
            return PostMessageW(window, showRequest, 0, 0) != FALSE;
        }
        Sleep(100);
    }
    return false;
}
