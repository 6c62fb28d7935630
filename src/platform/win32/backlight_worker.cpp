#include "platform/win32/backlight_worker.h"

namespace {

// The DDC/CI standard: after a Set the host waits at least 50 ms before its
// next message to the monitor. A monitor that dropped a message gets the same
// before the next: it may still be busy with the one it lost.
constexpr ULONGLONG quietAfterMessage = 50;

// The tick count moves in steps of the system timer (about 16 ms), and Sleep
// may end up to a step early: the 50 ms after a set are measured on the
// performance counter.
ULONGLONG preciseMilliseconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<ULONGLONG>(now.QuadPart / frequency.QuadPart * 1000 +
                                  now.QuadPart % frequency.QuadPart * 1000 / frequency.QuadPart);
}

void waitQuiet(const Worker& worker) {
    for (ULONGLONG now = preciseMilliseconds(); now < worker.quietUntil; now = preciseMilliseconds())
        Sleep(static_cast<DWORD>(worker.quietUntil - now));
}

struct MonitorSearch {
    const std::wstring* name;
    HMONITOR found;
};

BOOL CALLBACK checkMonitorName(HMONITOR monitor, HDC, LPRECT, LPARAM parameter) {
    auto* search = reinterpret_cast<MonitorSearch*>(parameter);
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info) && *search->name == info.szDevice) {
        search->found = monitor;
        return FALSE;
    }
    return TRUE;
}

HMONITOR monitorNamed(const std::wstring& name) {
    MonitorSearch search{&name, nullptr};
    EnumDisplayMonitors(nullptr, nullptr, checkMonitorName, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A panel built into the machine (a laptop's): it has no DDC/CI.
bool isBuiltInPanel(const std::wstring& displayName) {
    UINT32 pathCount = 0, modeCount = 0;
    if (GetDisplayConfigBufferSizes(QDC_ONLY_ACTIVE_PATHS, &pathCount, &modeCount) != ERROR_SUCCESS) return false;
    std::vector<DISPLAYCONFIG_PATH_INFO> paths(pathCount);
    std::vector<DISPLAYCONFIG_MODE_INFO> modes(modeCount);
    if (QueryDisplayConfig(QDC_ONLY_ACTIVE_PATHS, &pathCount, paths.data(), &modeCount, modes.data(), nullptr) !=
        ERROR_SUCCESS)
        return false;
    paths.resize(pathCount);
    for (const DISPLAYCONFIG_PATH_INFO& path : paths) {
        DISPLAYCONFIG_SOURCE_DEVICE_NAME source{};
        source.header.type = DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME;
        source.header.size = sizeof source;
        source.header.adapterId = path.sourceInfo.adapterId;
        source.header.id = path.sourceInfo.id;
        if (DisplayConfigGetDeviceInfo(&source.header) != ERROR_SUCCESS || displayName != source.viewGdiDeviceName) continue;
        switch (path.targetInfo.outputTechnology) {
        case DISPLAYCONFIG_OUTPUT_TECHNOLOGY_INTERNAL:
        case DISPLAYCONFIG_OUTPUT_TECHNOLOGY_LVDS:
        case DISPLAYCONFIG_OUTPUT_TECHNOLOGY_DISPLAYPORT_EMBEDDED:
        case DISPLAYCONFIG_OUTPUT_TECHNOLOGY_UDI_EMBEDDED: return true;
        default: break;
        }
    }
    return false;
}

void letGoOfMonitors(Worker& worker) {
    if (!worker.monitors.empty())
        monitorConfiguration().destroy(static_cast<DWORD>(worker.monitors.size()), worker.monitors.data());
    worker.monitors.clear();
    worker.panel = false;
}

BacklightAnswer find(Worker& worker, const Job& job) {
    BacklightAnswer answer{job.ticket, BacklightCall::find, BacklightOutcome::unsupported};
    letGoOfMonitors(worker);
    const HMONITOR display = monitorNamed(job.displayName);
    if (!display) return answer;
    // A built-in panel has no DDC/CI; one WMI does not know is tried over DDC/CI all the same.
    if (isBuiltInPanel(job.displayName) && worker.panelBrightness.find(job.interfaceName)) {
        worker.panel = true;
        answer.outcome = BacklightOutcome::answered;
        answer.monitors = 1;
        return answer;
    }
    const MonitorConfiguration& api = monitorConfiguration();
    DWORD count = 0;
    if (!api.complete() || !api.countOf(display, &count)) return answer;
    std::vector<PhysicalMonitor> monitors(count);
    if (count > 0 && !api.monitorsOf(display, count, monitors.data())) return answer;
    worker.monitors = std::move(monitors);
    answer.outcome = BacklightOutcome::answered;
    answer.monitors = static_cast<int>(count);
    return answer;
}

bool readLuminance(Worker& worker, HANDLE monitor, BacklightAnswer& answer) {
    waitQuiet(worker);
    DWORD type = 0, current = 0, maximum = 0;
    if (!monitorConfiguration().getFeature(monitor, luminanceCode, &type, &current, &maximum)) {
        answer.outcome = outcomeOfFailure(GetLastError());
        worker.quietUntil = preciseMilliseconds() + quietAfterMessage;
        return false;
    }
    answer.outcome = BacklightOutcome::answered;
    answer.level = static_cast<int>(current);
    answer.maximum = static_cast<int>(maximum);
    return true;
}

bool readPanel(Worker& worker, BacklightAnswer& answer, PanelLevels& levels) {
    if (!worker.panelBrightness.read(levels)) {
        answer.outcome = BacklightOutcome::noAnswer;
        return false;
    }
    answer.outcome = BacklightOutcome::answered;
    answer.level = levels.current;
    answer.maximum = 100;
    return true;
}

BacklightAnswer read(Worker& worker, const Job& job) {
    BacklightAnswer answer{job.ticket, BacklightCall::read, BacklightOutcome::unsupported};
    if (worker.panel) {
        PanelLevels levels;
        readPanel(worker, answer, levels);
    } else if (job.monitor >= 0 && static_cast<std::size_t>(job.monitor) < worker.monitors.size()) {
        readLuminance(worker, worker.monitors[static_cast<std::size_t>(job.monitor)].handle, answer);
    }
    return answer;
}

BacklightAnswer set(Worker& worker, const Job& job) {
    BacklightAnswer answer{job.ticket, BacklightCall::set, BacklightOutcome::unsupported};
    answer.sent = job.level;
    if (worker.panel) {
        PanelLevels levels;
        if (!readPanel(worker, answer, levels)) return answer;
        answer.sent = nearestStep(levels.steps, job.level);
        if (!worker.panelBrightness.set(answer.sent)) {
            answer.outcome = BacklightOutcome::noAnswer;
            return answer;
        }
        answer.setTaken = !readPanel(worker, answer, levels);
        return answer;
    }
    if (job.monitor < 0 || static_cast<std::size_t>(job.monitor) >= worker.monitors.size()) return answer;
    const HANDLE monitor = worker.monitors[static_cast<std::size_t>(job.monitor)].handle;
    waitQuiet(worker);
    const BOOL taken = monitorConfiguration().setFeature(monitor, luminanceCode, static_cast<DWORD>(job.level));
    const DWORD error = GetLastError();
    worker.quietUntil = preciseMilliseconds() + quietAfterMessage;
    if (!taken) {
        answer.outcome = outcomeOfFailure(error);
        return answer;
    }
    answer.setTaken = !readLuminance(worker, monitor, answer);
    return answer;
}

}  // namespace

BacklightAnswer carryOut(Worker& worker, const Job& job) {
    switch (job.call) {
    case BacklightCall::find: return find(worker, job);
    case BacklightCall::read: return read(worker, job);
    case BacklightCall::set: return set(worker, job);
    }
    return {job.ticket, job.call};
}
