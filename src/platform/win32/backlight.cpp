// The monitors' own backlight, off the window's thread: one worker thread per
// display, made on first use and never joined (a call that hangs must not hold
// the program's close; ExitProcess ends the workers with the process). Each
// worker carries its display's calls out one after another
// (backlight_worker.cpp: DDC/CI for external monitors, WMI for a laptop
// panel) and hands every answer to one shared list; the main window gets one
// posted message while answers wait there, a caller without a window waits on
// an event.
#include "platform/backlight.h"

#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/backlight_worker.h"
#include "platform/win32/internal.h"
#include "platform/win32/text.h"

namespace {

// Shared by the workers and the caller; made once and never freed, so that
// nothing is torn down under a worker while the process ends.
struct AnswersWaiting {
    SRWLOCK lock = SRWLOCK_INIT;
    std::vector<BacklightAnswer> answers;
    bool windowTold = false;  // a message is on its way to the window
    HANDLE arrived = CreateEventW(nullptr, FALSE, FALSE, nullptr);
};

AnswersWaiting& answersWaiting() {
    static AnswersWaiting* waiting = new AnswersWaiting;
    return *waiting;
}

// The caller's thread's own.
std::vector<Worker*>& workers() {
    static auto* all = new std::vector<Worker*>;
    return *all;
}

void deliver(const BacklightAnswer& answer, HWND window) {
    AnswersWaiting& waiting = answersWaiting();
    AcquireSRWLockExclusive(&waiting.lock);
    waiting.answers.push_back(answer);
    const bool tell = window && !waiting.windowTold;
    if (tell) waiting.windowTold = true;
    ReleaseSRWLockExclusive(&waiting.lock);
    SetEvent(waiting.arrived);
    if (tell && !PostMessageW(window, backlightAnswersMessage, 0, 0)) {
        AcquireSRWLockExclusive(&waiting.lock);
        waiting.windowTold = false;
        ReleaseSRWLockExclusive(&waiting.lock);
    }
}

DWORD WINAPI work(void* parameter) {
    Worker& worker = *static_cast<Worker*>(parameter);
    for (;;) {
        AcquireSRWLockExclusive(&worker.lock);
        while (worker.jobs.empty()) SleepConditionVariableSRW(&worker.wake, &worker.lock, INFINITE, 0);
        Job job = std::move(worker.jobs.front());
        worker.jobs.erase(worker.jobs.begin());
        ReleaseSRWLockExclusive(&worker.lock);
        deliver(carryOut(worker, job), job.window);
    }
}

bool noAnswersWaiting(AnswersWaiting& waiting) {
    AcquireSRWLockShared(&waiting.lock);
    const bool none = waiting.answers.empty();
    ReleaseSRWLockShared(&waiting.lock);
    return none;
}

// Every message waiting for this thread's windows, dispatched; false once
// WM_QUIT came, posted again for the loop that ends on it.
bool dispatchWaitingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

// The display's worker, made on its first call.
Worker* workerFor(const DisplayDevice& display) {
    const std::string key = displayKeyOf(display);
    for (Worker* worker : workers()) {
        if (worker->key == key) return worker;
    }
    auto* worker = new Worker;
    worker->key = key;
    HANDLE thread = CreateThread(nullptr, 0, work, worker, 0, nullptr);
    if (!thread) {
        delete worker;
        return nullptr;
    }
    CloseHandle(thread);  // never joined
    workers().push_back(worker);
    return worker;
}

void startCall(int ticket, BacklightCall call, const DisplayDevice& display, int monitor, int level) {
    answersWaiting();  // made before any worker can reach for it
    Job job{ticket, call, widen(display.name), widen(display.key), monitor, level, mainWindow};
    Worker* worker = workerFor(display);
    if (!worker) {
        deliver({ticket, call, BacklightOutcome::noAnswer}, job.window);
        return;
    }
    AcquireSRWLockExclusive(&worker->lock);
    worker->jobs.push_back(std::move(job));
    ReleaseSRWLockExclusive(&worker->lock);
    WakeConditionVariable(&worker->wake);
}

}  // namespace

void startBacklightFind(int ticket, const DisplayDevice& display) {
    startCall(ticket, BacklightCall::find, display, 0, 0);
}

void startBacklightRead(int ticket, const DisplayDevice& display, int monitor) {
    startCall(ticket, BacklightCall::read, display, monitor, 0);
}

void startBacklightSet(int ticket, const DisplayDevice& display, int monitor, int level) {
    startCall(ticket, BacklightCall::set, display, monitor, level);
}

std::vector<BacklightAnswer> takeBacklightAnswers() {
    AnswersWaiting& waiting = answersWaiting();
    AcquireSRWLockExclusive(&waiting.lock);
    std::vector<BacklightAnswer> answers;
    answers.swap(waiting.answers);
    waiting.windowTold = false;
    ReleaseSRWLockExclusive(&waiting.lock);
    return answers;
}

std::vector<BacklightAnswer> waitForBacklightAnswers(unsigned milliseconds) {
    AnswersWaiting& waiting = answersWaiting();
    if (noAnswersWaiting(waiting)) WaitForSingleObject(waiting.arrived, milliseconds);
    return takeBacklightAnswers();
}

std::vector<BacklightAnswer> waitForBacklightAnswersKeepingWindow(unsigned milliseconds) {
    AnswersWaiting& waiting = answersWaiting();
    // Input waits, as under a message box: nothing closes the window under the
    // handler that waits. It still paints and answers what is sent to it.
    const bool enabled = mainWindow && IsWindowEnabled(mainWindow);
    if (enabled) EnableWindow(mainWindow, FALSE);
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (ULONGLONG now = GetTickCount64(); noAnswersWaiting(waiting) && now < end; now = GetTickCount64()) {
        const DWORD woke =
            MsgWaitForMultipleObjects(1, &waiting.arrived, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0 + 1 && !dispatchWaitingMessages()) break;
    }
    if (enabled) EnableWindow(mainWindow, TRUE);
    return takeBacklightAnswers();
}
