// One instance per user session, and the hand-over from a second start.
#include "platform/instance.h"

#include <windows.h>

#include "platform/win32/identifiers.h"

namespace {

// Held until let go, or for the life of the process: Windows lets go of it when
// the process ends, however it ends.
HANDLE instanceMutex = nullptr;
bool ownsInstanceMutex = false;

}  // namespace

InstanceClaim claimSingleInstance() {
    instanceMutex = CreateMutexW(nullptr, FALSE, instanceMutexName);
    if (!instanceMutex) {
        // Made by a copy running as administrator, it may not be opened by
        // this one; that it is there is answer enough.
        if (GetLastError() == ERROR_ACCESS_DENIED) return InstanceClaim::denied;
        if (HANDLE existing = OpenMutexW(SYNCHRONIZE, FALSE, instanceMutexName)) {
            CloseHandle(existing);
            return InstanceClaim::denied;
        }
        return InstanceClaim::unknown;
    }
    // The owner of a mutex that was killed leaves it abandoned: ours to take.
    const DWORD waited = WaitForSingleObject(instanceMutex, 0);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
        ownsInstanceMutex = true;
        return InstanceClaim::ours;
    }
    return waited == WAIT_TIMEOUT ? InstanceClaim::heldByAnother : InstanceClaim::unknown;
}

void releaseSingleInstance() {
    if (!instanceMutex) return;
    if (ownsInstanceMutex) ReleaseMutex(instanceMutex);
    CloseHandle(instanceMutex);
    instanceMutex = nullptr;
    ownsInstanceMutex = false;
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
