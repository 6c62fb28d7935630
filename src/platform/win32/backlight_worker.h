#pragma once
// What one display's worker thread does for a call: it finds the display's
// physical monitors (or its laptop panel), reads a monitor's level and sets
// it, keeping the DDC/CI standard's quiet time after a set.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/backlight.h"
#include "platform/win32/backlight_ddcci.h"
#include "platform/win32/backlight_panel.h"

struct Job {
    int ticket = 0;
    BacklightCall call = BacklightCall::find;
    std::wstring displayName;
    std::wstring interfaceName;
    int monitor = 0;
    int level = 0;
    HWND window = nullptr;  // told when the answer is there; none for a caller without one
};

struct Worker {
    std::string key;
    SRWLOCK lock = SRWLOCK_INIT;
    CONDITION_VARIABLE wake = CONDITION_VARIABLE_INIT;
    std::vector<Job> jobs;  // a few at most: the logic asks one call per display at a time
    // The worker thread's own from here on.
    std::vector<PhysicalMonitor> monitors;  // of its last find
    bool panel = false;
    PanelBrightness panelBrightness;
    ULONGLONG quietUntil = 0;  // no message to its monitors before this (preciseMilliseconds)
};

// Carried out on the worker's thread; the answer carries the job's ticket.
BacklightAnswer carryOut(Worker& worker, const Job& job);
