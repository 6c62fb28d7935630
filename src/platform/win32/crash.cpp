// A crash still gives the screen its ramp back.
#include "platform/crash.h"

#include <windows.h>

#include <atomic>
#include <exception>

namespace {

void (*crashRoutine)() = nullptr;
std::atomic_flag ran = ATOMIC_FLAG_INIT;

void runOnce() {
    if (crashRoutine && !ran.test_and_set()) crashRoutine();
}

LONG WINAPI onUnhandledException(EXCEPTION_POINTERS*) {
    runOnce();
    return EXCEPTION_CONTINUE_SEARCH;  // the system's own crash handling goes on
}

[[noreturn]] void onTerminate() {
    runOnce();
    // Straight to the system's crash handling: no runtime dialog, no handler of ours again.
    RaiseFailFastException(nullptr, nullptr, 0);
    TerminateProcess(GetCurrentProcess(), 3);
    for (;;) Sleep(INFINITE);
}

}  // namespace

void atCrash(void (*routine)()) {
    crashRoutine = routine;
    SetUnhandledExceptionFilter(onUnhandledException);
    std::set_terminate(onTerminate);
}
