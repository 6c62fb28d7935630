// Global hotkeys, the start-with-system entry, the desktop folder and shell links.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "platform/clock.h"
#include "platform/system.h"
#include "platform/win32/guids.h"
#include "platform/win32/handles.h"
#include "platform/win32/text.h"

namespace {

// The current user's Run key: no administrator rights needed.
constexpr wchar_t runKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Each registration gets an id of its own, also after a failure, so the ids of
// successful ones never meet; 0 stands for a failure and is never registered.
int nextHotkeyId = 1;

// COM for the length of one operation on this thread.
class ComScope {
public:
    ComScope() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope() {
        if (initialised_) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool initialised_;
};

}  // namespace

int registerHotkey(NativeHandle owner, int modifiers, int virtualKey) {
    // Presses arrive at the owner as WM_HOTKEY and go on to the receiver's event.
    UINT winModifiers = MOD_NOREPEAT;
    if (modifiers & modifierControl) winModifiers |= MOD_CONTROL;
    if (modifiers & modifierShift) winModifiers |= MOD_SHIFT;
    if (modifiers & modifierAlt) winModifiers |= MOD_ALT;
    const int id = nextHotkeyId++;
    return RegisterHotKey(reinterpret_cast<HWND>(owner), id, winModifiers, static_cast<UINT>(virtualKey)) ? id : 0;
}

void unregisterHotkey(NativeHandle owner, int id) {
    UnregisterHotKey(reinterpret_cast<HWND>(owner), id);
}

bool registerAutoStart(const std::string& name, const std::string& executablePath) {
    HKEY opened = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, runKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr) !=
        ERROR_SUCCESS)
        return false;
    OwnedKey key(opened);
    // Quoted, so that a path with spaces cannot start another program.
    const std::wstring command = L"\"" + widen(executablePath) + L"\"";
    return RegSetValueExW(key.get(), widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                          static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

void removeAutoStart(const std::string& name) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, runKey, 0, KEY_SET_VALUE, &opened) != ERROR_SUCCESS) return;
    OwnedKey key(opened);
    RegDeleteValueW(key.get(), widen(name).c_str());
}

std::uint64_t monotonicMilliseconds() {
    return GetTickCount64();
}

std::string executablePath() {
    return narrow(moduleFilePath());
}

std::string desktopFolderPath() {
    PWSTR path = nullptr;
    std::string desktop;
    if (SUCCEEDED(SHGetKnownFolderPath(desktopFolderId, 0, nullptr, &path))) desktop = narrow(path);
    CoTaskMemFree(path);
    return desktop;
}

void createShortcut(const std::string& linkPath, const std::string& targetPath, const std::string& description) {
    ComScope com;
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(shellLinkClassId, nullptr, CLSCTX_INPROC_SERVER, shellLinkInterfaceId, link.putVoid())))
        return;
    // Saving replaces an existing link: a half-made one (a target path too long
    // for the shell, say) must not take the place of a working one.
    if (FAILED(link->SetPath(widen(targetPath).c_str()))) return;
    if (FAILED(link->SetDescription(widen(description).c_str()))) return;
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(persistFileInterfaceId, file.putVoid()))) return;
    file->Save(widen(linkPath).c_str(), TRUE);
}
