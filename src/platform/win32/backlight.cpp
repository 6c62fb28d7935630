// The monitors' own backlight, off the window's thread: one worker thread per
// display, made on first use and never joined (a call that hangs must not hold
// the program's close; ExitProcess ends the workers with the process). Each
// worker carries its display's calls out one after another and hands every
// answer to one shared list; the main window gets one posted message while
// answers wait there, a caller without a window waits on an event.
//
// External monitors: DDC/CI through the Monitor Configuration API of dxva2.dll,
// loaded from the system folder on first use (it is no KnownDLL; imported, it
// would be looked for beside the executable first).
//
// Laptop panels: WMI (root\WMI, WmiMonitorBrightness to read,
// WmiMonitorBrightnessMethods.WmiSetBrightness to set), not the brightness
// IOCTLs on \\.\LCD: reading the level by IOCTL was removed in Windows Vista,
// and without a read there is no level to remember before the first change
// and no read-back to check a set. WMI is the interface Windows documents in
// its place, and it reaches the level the system's own slider shows. It costs
// no import: COM comes from ole32, already imported; oleaut32 (strings and
// variants for WMI) is loaded from the system folder like dxva2, only on a
// machine with a panel.
#include "platform/backlight.h"

#include <windows.h>
#include <wbemidl.h>

#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

#include "platform/win32/internal.h"
#include "platform/win32/text.h"

namespace {

// The DDC/CI standard: after a Set the host waits at least 50 ms before its
// next message to the monitor.
constexpr ULONGLONG quietAfterSet = 50;
constexpr BYTE luminanceCode = 0x10;  // VCP code (MCCS)

// Errors of the Monitor Configuration API (winerror.h of newer SDKs).
constexpr DWORD i2cNotSupported = 0xC0262580;       // no I2C bus to the monitor
constexpr DWORD i2cDeviceDoesNotExist = 0xC0262581;  // nothing acknowledges DDC/CI's address: switched off
constexpr DWORD vcpNotSupported = 0xC0262584;       // the monitor has no such control

// PHYSICAL_MONITOR as physicalmonitorenumerationapi.h declares it, packed.
#pragma pack(push, 1)
struct PhysicalMonitor {
    HANDLE handle;
    WCHAR description[128];
};
#pragma pack(pop)

template <typename Function>
Function functionOf(HMODULE library, const char* name) {
    FARPROC found = library ? GetProcAddress(library, name) : nullptr;
    // Through the generic function pointer type, which converts to any other.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

struct MonitorConfiguration {
    BOOL(WINAPI* countOf)(HMONITOR, DWORD*) = nullptr;
    BOOL(WINAPI* monitorsOf)(HMONITOR, DWORD, PhysicalMonitor*) = nullptr;
    BOOL(WINAPI* destroy)(DWORD, PhysicalMonitor*) = nullptr;
    BOOL(WINAPI* getFeature)(HANDLE, BYTE, DWORD* type, DWORD* current, DWORD* maximum) = nullptr;
    BOOL(WINAPI* setFeature)(HANDLE, BYTE, DWORD) = nullptr;
    bool complete() const { return countOf && monitorsOf && destroy && getFeature && setFeature; }
};

struct OleAutomation {
    BSTR(WINAPI* allocString)(const OLECHAR*) = nullptr;
    void(WINAPI* freeString)(BSTR) = nullptr;
    HRESULT(WINAPI* clearVariant)(VARIANT*) = nullptr;
    bool complete() const { return allocString && freeString && clearVariant; }
};

// Loaded once, by whichever worker needs them first.
INIT_ONCE dxva2Loaded = INIT_ONCE_STATIC_INIT;
MonitorConfiguration monitorConfigurationFunctions;
INIT_ONCE oleaut32Loaded = INIT_ONCE_STATIC_INIT;
OleAutomation oleAutomationFunctions;

BOOL CALLBACK loadMonitorConfiguration(INIT_ONCE*, void*, void**) {
    HMODULE library = LoadLibraryExW(L"dxva2.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    MonitorConfiguration& functions = monitorConfigurationFunctions;
    functions.countOf = functionOf<decltype(functions.countOf)>(library, "GetNumberOfPhysicalMonitorsFromHMONITOR");
    functions.monitorsOf = functionOf<decltype(functions.monitorsOf)>(library, "GetPhysicalMonitorsFromHMONITOR");
    functions.destroy = functionOf<decltype(functions.destroy)>(library, "DestroyPhysicalMonitors");
    functions.getFeature = functionOf<decltype(functions.getFeature)>(library, "GetVCPFeatureAndVCPFeatureReply");
    functions.setFeature = functionOf<decltype(functions.setFeature)>(library, "SetVCPFeature");
    return TRUE;
}

const MonitorConfiguration& monitorConfiguration() {
    InitOnceExecuteOnce(&dxva2Loaded, loadMonitorConfiguration, nullptr, nullptr);
    return monitorConfigurationFunctions;
}

BOOL CALLBACK loadOleAutomation(INIT_ONCE*, void*, void**) {
    HMODULE library = LoadLibraryExW(L"oleaut32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    OleAutomation& functions = oleAutomationFunctions;
    functions.allocString = functionOf<decltype(functions.allocString)>(library, "SysAllocString");
    functions.freeString = functionOf<decltype(functions.freeString)>(library, "SysFreeString");
    functions.clearVariant = functionOf<decltype(functions.clearVariant)>(library, "VariantClear");
    return TRUE;
}

const OleAutomation& oleAutomation() {
    InitOnceExecuteOnce(&oleaut32Loaded, loadOleAutomation, nullptr, nullptr);
    return oleAutomationFunctions;
}

BacklightOutcome outcomeOfFailure(DWORD error) {
    switch (error) {
    case i2cNotSupported:
    case i2cDeviceDoesNotExist:
    case vcpNotSupported:
    case ERROR_CALL_NOT_IMPLEMENTED:  // no Monitor Configuration API (Wine's own dxva2)
    case ERROR_NOT_SUPPORTED: return BacklightOutcome::unsupported;
    default: return BacklightOutcome::noAnswer;
    }
}

// --- WMI, for a laptop panel --------------------------------------------

class Bstr {
public:
    explicit Bstr(const wchar_t* text) : text_(oleAutomation().allocString(text)) {}
    ~Bstr() {
        if (text_) oleAutomation().freeString(text_);
    }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR get() const { return text_; }

private:
    BSTR text_;
};

class Variant {
public:
    Variant() = default;
    ~Variant() { oleAutomation().clearVariant(&value_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    VARIANT* get() { return &value_; }
    const VARIANT& operator*() const { return value_; }

private:
    VARIANT value_{};  // VT_EMPTY
};

template <typename Interface>
class Com {
public:
    Com() = default;
    ~Com() { reset(); }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    Interface* operator->() const { return pointer_; }
    Interface* get() const { return pointer_; }
    Interface** put() {
        reset();
        return &pointer_;
    }
    explicit operator bool() const { return pointer_ != nullptr; }
    void reset() {
        if (pointer_) pointer_->Release();
        pointer_ = nullptr;
    }

private:
    Interface* pointer_ = nullptr;
};

// {4590f811-1d3a-11d0-891f-00aa004b2e24}, {dc12a687-737f-11cf-884d-00aa004b2e24}
constexpr CLSID wbemLocatorClass = {0x4590f811, 0x1d3a, 0x11d0, {0x89, 0x1f, 0x00, 0xaa, 0x00, 0x4b, 0x2e, 0x24}};
constexpr IID wbemLocatorInterface = {0xdc12a687, 0x737f, 0x11cf, {0x88, 0x4d, 0x00, 0xaa, 0x00, 0x4b, 0x2e, 0x24}};

bool sameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::towupper(a[i]) != std::towupper(b[i])) return false;
    }
    return true;
}

// A panel's WMI instance is named after its device instance with an index:
// DISPLAY\BOE0812\4&2d2a9c2&0&UID265988_0, where the display's interface name
// is \\?\DISPLAY#BOE0812#4&2d2a9c2&0&UID265988#{e6f07b5f-...}.
std::wstring deviceInstanceOf(const std::wstring& interfaceName) {
    std::wstring instance = interfaceName;
    if (instance.rfind(L"\\\\?\\", 0) == 0) instance.erase(0, 4);
    const std::size_t classPart = instance.rfind(L"#{");
    if (classPart != std::wstring::npos) instance.erase(classPart);
    for (wchar_t& character : instance) {
        if (character == L'#') character = L'\\';
    }
    return instance;
}

bool namesPanel(const std::wstring& wmiInstance, const std::wstring& deviceInstance) {
    const std::size_t index = wmiInstance.rfind(L'_');
    return index != std::wstring::npos && sameIgnoringCase(std::wstring_view(wmiInstance).substr(0, index), deviceInstance);
}

struct PanelLevels {
    int current = 0;
    std::vector<int> steps;  // the levels it offers, in per cent
};

// A text inside a WQL string or an object path: backslashes doubled.
std::wstring escapedForWmi(const std::wstring& text) {
    std::wstring escaped;
    for (wchar_t character : text) {
        if (character == L'\\') escaped += L'\\';
        escaped += character;
    }
    return escaped;
}

class PanelBrightness {
public:
    // The panel whose WMI instance belongs to the display; with only one panel
    // and no interface name to tell, that one.
    bool find(const std::wstring& interfaceName) {
        instance_.clear();
        Com<IEnumWbemClassObject> results;
        if (!connect() || !run(L"SELECT InstanceName FROM WmiMonitorBrightness WHERE Active = TRUE", results)) return false;
        const std::wstring wanted = deviceInstanceOf(interfaceName);
        const bool named = interfaceName.rfind(L"\\\\?\\", 0) == 0;
        int panels = 0;
        std::wstring only;
        for (Com<IWbemClassObject> object; next(results, object);) {
            Variant name;
            if (FAILED(object->Get(L"InstanceName", 0, name.get(), nullptr, nullptr)) || (*name).vt != VT_BSTR) continue;
            ++panels;
            only = (*name).bstrVal;
            if (named && namesPanel(only, wanted)) instance_ = only;
        }
        if (!named && panels == 1) instance_ = only;
        return !instance_.empty();
    }

    bool read(PanelLevels& levels) {
        const std::wstring query = L"SELECT CurrentBrightness, Level FROM WmiMonitorBrightness WHERE InstanceName = '" +
                                   escapedForWmi(instance_) + L"'";
        Com<IEnumWbemClassObject> results;
        Com<IWbemClassObject> object;
        if (!run(query.c_str(), results) || !next(results, object)) return false;
        Variant current, steps;
        if (FAILED(object->Get(L"CurrentBrightness", 0, current.get(), nullptr, nullptr)) || (*current).vt != VT_UI1)
            return false;
        levels.current = (*current).bVal;
        levels.steps.clear();
        if (SUCCEEDED(object->Get(L"Level", 0, steps.get(), nullptr, nullptr)) && (*steps).vt == (VT_ARRAY | VT_UI1) &&
            (*steps).parray && (*steps).parray->cDims == 1) {
            const SAFEARRAY& array = *(*steps).parray;
            const auto* values = static_cast<const BYTE*>(array.pvData);
            for (ULONG i = 0; i < array.rgsabound[0].cElements; ++i) levels.steps.push_back(values[i]);
        }
        return true;
    }

    bool set(int percent) {
        Com<IWbemClassObject> methods, signature, input;
        Bstr className(L"WmiMonitorBrightnessMethods"), methodName(L"WmiSetBrightness");
        const std::wstring path = L"WmiMonitorBrightnessMethods.InstanceName=\"" + escapedForWmi(instance_) + L"\"";
        Bstr objectPath(path.c_str());
        if (!services_ || FAILED(services_->GetObject(className.get(), 0, nullptr, methods.put(), nullptr)) ||
            FAILED(methods->GetMethod(L"WmiSetBrightness", 0, signature.put(), nullptr)) ||
            FAILED(signature->SpawnInstance(0, input.put())))
            return false;
        Variant timeout, brightness;
        timeout.get()->vt = VT_I4;  // uint32 travels as VT_I4 in WMI
        timeout.get()->lVal = 0;
        brightness.get()->vt = VT_UI1;
        brightness.get()->bVal = static_cast<BYTE>(percent);
        if (FAILED(input->Put(L"Timeout", 0, timeout.get(), 0)) || FAILED(input->Put(L"Brightness", 0, brightness.get(), 0)))
            return false;
        return SUCCEEDED(services_->ExecMethod(objectPath.get(), methodName.get(), 0, nullptr, input.get(), nullptr, nullptr));
    }

private:
    bool connect() {
        if (services_) return true;
        if (!oleAutomation().complete()) return false;
        // The worker is COM's for good: it never leaves the apartment it joins.
        const HRESULT joined = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (FAILED(joined) && joined != RPC_E_CHANGED_MODE) return false;
        Com<IWbemLocator> locator;
        if (FAILED(CoCreateInstance(wbemLocatorClass, nullptr, CLSCTX_INPROC_SERVER, wbemLocatorInterface,
                                    reinterpret_cast<void**>(locator.put()))))
            return false;
        Bstr space(L"ROOT\\WMI");
        if (FAILED(locator->ConnectServer(space.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, services_.put())))
            return false;
        // WMI asks to be allowed to act as the caller; COM's default only identifies it.
        if (FAILED(CoSetProxyBlanket(services_.get(), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                                     RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE))) {
            services_.reset();
            return false;
        }
        return true;
    }

    bool run(const wchar_t* query, Com<IEnumWbemClassObject>& results) {
        if (!services_) return false;
        Bstr language(L"WQL"), text(query);
        return SUCCEEDED(services_->ExecQuery(language.get(), text.get(),
                                              WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr,
                                              results.put()));
    }

    static bool next(Com<IEnumWbemClassObject>& results, Com<IWbemClassObject>& object) {
        ULONG returned = 0;
        return results->Next(static_cast<LONG>(WBEM_INFINITE), 1, object.put(), &returned) == WBEM_S_NO_ERROR &&
               returned == 1;
    }

    Com<IWbemServices> services_;
    std::wstring instance_;
};

// The panel's own step nearest the level asked; the level itself when it names none.
int nearestStep(const std::vector<int>& steps, int percent) {
    if (steps.empty()) return percent;
    int nearest = steps.front();
    for (int step : steps) {
        if (std::abs(step - percent) < std::abs(nearest - percent)) nearest = step;
    }
    return nearest;
}

// --- The workers -------------------------------------------------------------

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
        readPanel(worker, answer, levels);
        return answer;
    }
    if (job.monitor < 0 || static_cast<std::size_t>(job.monitor) >= worker.monitors.size()) return answer;
    const HANDLE monitor = worker.monitors[static_cast<std::size_t>(job.monitor)].handle;
    waitQuiet(worker);
    const BOOL taken = monitorConfiguration().setFeature(monitor, luminanceCode, static_cast<DWORD>(job.level));
    const DWORD error = GetLastError();
    worker.quietUntil = preciseMilliseconds() + quietAfterSet;
    if (!taken) {
        answer.outcome = outcomeOfFailure(error);
        return answer;
    }
    readLuminance(worker, monitor, answer);
    return answer;
}

BacklightAnswer carryOut(Worker& worker, const Job& job) {
    switch (job.call) {
    case BacklightCall::find: return find(worker, job);
    case BacklightCall::read: return read(worker, job);
    case BacklightCall::set: return set(worker, job);
    }
    return {job.ticket, job.call};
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
    AcquireSRWLockShared(&waiting.lock);
    const bool none = waiting.answers.empty();
    ReleaseSRWLockShared(&waiting.lock);
    if (none) WaitForSingleObject(waiting.arrived, milliseconds);
    return takeBacklightAnswers();
}
