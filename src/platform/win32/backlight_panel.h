#pragma once
// A laptop panel's brightness, as Windows itself sets it: WMI (root\WMI,
// WmiMonitorBrightness to read, WmiMonitorBrightnessMethods.WmiSetBrightness
// to set), not the brightness IOCTLs on \\.\LCD: reading the level by IOCTL
// was removed in Windows Vista, and without a read there is no level to
// remember before the first change and no read-back to check a set. WMI is
// the interface Windows documents in its place, and it reaches the level the
// system's own slider shows. It costs no import: COM comes from ole32, already
// imported; oleaut32 (strings and variants for WMI) is loaded from the system
// folder like dxva2, only on a machine with a panel.
#include <windows.h>
#include <wbemidl.h>

#include <string>
#include <vector>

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

struct PanelLevels {
    int current = 0;
    std::vector<int> steps;  // the levels it offers, in per cent
};

// One display's panel, for the worker that talks to it.
class PanelBrightness {
public:
    // The panel whose WMI instance belongs to the display; with only one panel
    // and no interface name to tell, that one.
    bool find(const std::wstring& interfaceName);
    bool read(PanelLevels& levels);
    bool set(int percent);

private:
    bool connect();
    bool run(const wchar_t* query, Com<IEnumWbemClassObject>& results);
    static bool next(Com<IEnumWbemClassObject>& results, Com<IWbemClassObject>& object);

    Com<IWbemServices> services_;
    std::wstring instance_;
};

// The panel's own step nearest the level asked; the level itself when it names none.
int nearestStep(const std::vector<int>& steps, int percent);
