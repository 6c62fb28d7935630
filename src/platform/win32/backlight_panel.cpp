#include "platform/win32/backlight_panel.h"

#include <cstdlib>
#include <cwctype>
#include <string_view>

#include "platform/win32/library_function.h"

namespace {

struct OleAutomation {
    BSTR(WINAPI* allocString)(const OLECHAR*) = nullptr;
    void(WINAPI* freeString)(BSTR) = nullptr;
    HRESULT(WINAPI* clearVariant)(VARIANT*) = nullptr;
    bool complete() const { return allocString && freeString && clearVariant; }
};

// Loaded once, by whichever worker needs them first.
INIT_ONCE oleaut32Loaded = INIT_ONCE_STATIC_INIT;
OleAutomation oleAutomationFunctions;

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

// A text inside a WQL string or an object path: backslashes doubled.
std::wstring escapedForWmi(const std::wstring& text) {
    std::wstring escaped;
    for (wchar_t character : text) {
        if (character == L'\\') escaped += L'\\';
        escaped += character;
    }
    return escaped;
}

}  // namespace

bool PanelBrightness::find(const std::wstring& interfaceName) {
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

bool PanelBrightness::read(PanelLevels& levels) {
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

bool PanelBrightness::set(int percent) {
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

bool PanelBrightness::connect() {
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

bool PanelBrightness::run(const wchar_t* query, Com<IEnumWbemClassObject>& results) {
    if (!services_) return false;
    Bstr language(L"WQL"), text(query);
    return SUCCEEDED(services_->ExecQuery(language.get(), text.get(),
                                          WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr,
                                          results.put()));
}

bool PanelBrightness::next(Com<IEnumWbemClassObject>& results, Com<IWbemClassObject>& object) {
    ULONG returned = 0;
    return results->Next(static_cast<LONG>(WBEM_INFINITE), 1, object.put(), &returned) == WBEM_S_NO_ERROR &&
           returned == 1;
}

int nearestStep(const std::vector<int>& steps, int percent) {
    if (steps.empty()) return percent;
    int nearest = steps.front();
    for (int step : steps) {
        if (std::abs(step - percent) < std::abs(nearest - percent)) nearest = step;
    }
    return nearest;
}
