#include "platform/win32/backlight_ddcci.h"

#include "platform/win32/library_function.h"

namespace {

// Errors of the Monitor Configuration API (winerror.h of newer SDKs).
constexpr DWORD i2cNotSupported = 0xC0262580;       // no I2C bus to the monitor
constexpr DWORD i2cDeviceDoesNotExist = 0xC0262581;  // nothing acknowledges DDC/CI's address: switched off
constexpr DWORD vcpNotSupported = 0xC0262584;       // the monitor has no such control

INIT_ONCE dxva2Loaded = INIT_ONCE_STATIC_INIT;
MonitorConfiguration monitorConfigurationFunctions;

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

}  // namespace

const MonitorConfiguration& monitorConfiguration() {
    InitOnceExecuteOnce(&dxva2Loaded, loadMonitorConfiguration, nullptr, nullptr);
    return monitorConfigurationFunctions;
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
