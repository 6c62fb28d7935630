// The main window: its class, creation, DPI, the window procedure that turns
// Windows messages into toolkit events, and the message loop.
#include <windows.h>
#include <wtsapi32.h>

#include <span>

#include "platform/icon_file.h"
#include "platform/toolkit.h"
#include "platform/win32/identifiers.h"
#include "platform/win32/internal.h"
#include "platform/win32/text.h"
#include "res/resource.h"

HWND mainWindow = nullptr;
const WindowLayout* windowLayout = nullptr;

namespace {

EventSink eventSink = nullptr;
HWND lastFocus = nullptr;
HPOWERNOTIFY displayStateNotification = nullptr;
bool sessionNotificationRegistered = false;
int sessionRegistrationRetries = 0;
// Early at logon the session service may not answer yet: registering is tried
// again a few times on a timer of the window's own.
constexpr UINT_PTR sessionRegistrationTimer = 2;
// A timer's message comes only once nothing else waits in the queue: the
// first one after the first frame's work says the window waits for input.
constexpr UINT_PTR waitsForInputTimer = 3;
constexpr UINT sessionRegistrationRetryMilliseconds = 2000;
constexpr int mostSessionRegistrationRetries = 30;

// wtsapi32 is no KnownDLL: were it imported, Windows would look for it beside
// the executable first. It is loaded from the system folder only, on first use.
template <typename Function>
Function sessionFunction(const char* name) {
    static const HMODULE library = LoadLibraryExW(L"wtsapi32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    FARPROC found = library ? GetProcAddress(library, name) : nullptr;
    // Through the generic function pointer type, which converts to any other.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

bool registerSessionNotification(HWND window) {
    using Register = BOOL(WINAPI*)(HWND, DWORD);
    static const auto registerFunction = sessionFunction<Register>("WTSRegisterSessionNotification");
    return registerFunction && registerFunction(window, NOTIFY_FOR_THIS_SESSION) != FALSE;
}

void unregisterSessionNotification(HWND window) {
    using Unregister = BOOL(WINAPI*)(HWND);
    static const auto unregisterFunction = sessionFunction<Unregister>("WTSUnRegisterSessionNotification");
    if (unregisterFunction) unregisterFunction(window);
}

void registerForSessionChanges(HWND window) {
    sessionNotificationRegistered = registerSessionNotification(window);
    if (sessionNotificationRegistered || ++sessionRegistrationRetries > mostSessionRegistrationRetries) {
        KillTimer(window, sessionRegistrationTimer);
    } else {
        SetTimer(window, sessionRegistrationTimer, sessionRegistrationRetryMilliseconds, nullptr);
    }
}

// GUID_CONSOLE_DISPLAY_STATE: the display of the console turned off, on or dim.
constexpr GUID consoleDisplayState = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr DWORD displayOn = 1;

UINT showRequestMessage() {
    static const UINT message = RegisterWindowMessageW(showRequestMessageName);
    return message;
}

// Windows and drivers may put their own ramp back after these; the logic decides what to do.
void reportPowerChange(WPARAM change, LPARAM data) {
    if (change == PBT_APMRESUMEAUTOMATIC || change == PBT_APMRESUMESUSPEND) {
        report(mainWindowSource, Event::displaysWoke);
    } else if (change == PBT_POWERSETTINGCHANGE && data) {
        const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(data);
        if (IsEqualGUID(setting->PowerSetting, consoleDisplayState) && setting->DataLength >= sizeof(DWORD) &&
            *reinterpret_cast<const DWORD*>(setting->Data) == displayOn)
            report(mainWindowSource, Event::displaysWoke);
    }
}

void reportSessionChange(WPARAM change) {
    auto reportAs = [](SessionChange what) {
        report(mainWindowSource, Event::sessionChanged, static_cast<int>(what));
    };
    switch (change) {
    case WTS_SESSION_LOCK: reportAs(SessionChange::locked); break;
    case WTS_SESSION_UNLOCK: reportAs(SessionChange::unlocked); break;
    case WTS_CONSOLE_DISCONNECT:
    case WTS_REMOTE_DISCONNECT: reportAs(SessionChange::disconnected); break;
    case WTS_CONSOLE_CONNECT:
    case WTS_REMOTE_CONNECT: reportAs(SessionChange::connected); break;
    default: break;
    }
}

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (handleControlMessage(message, wParam, lParam, result)) return result;
    if (handleTrayMessage(message, wParam, lParam)) return 0;

    switch (message) {
    case WM_CREATE:
        mainWindow = window;
        // Broadcasts of these reach top-level windows only.
        registerForSessionChanges(window);
        displayStateNotification =
            RegisterPowerSettingNotification(window, &consoleDisplayState, DEVICE_NOTIFY_WINDOW_HANDLE);
        // A second start asks through this message also when this instance runs elevated.
        ChangeWindowMessageFilterEx(window, showRequestMessage(), MSGFLT_ALLOW, nullptr);
        // Explorer announces a restart from medium integrity; an elevated copy
        // that drops it stays hidden in a tray that no longer shows its icon.
        ChangeWindowMessageFilterEx(window, taskbarCreatedMessage(), MSGFLT_ALLOW, nullptr);
        createControls(window, GetDpiForWindow(window));
        createMenu();
        report(mainWindowSource, Event::created);
        return 0;
    case WM_COMMAND:
        if (handleMenuCommand(wParam)) return 0;
        break;
    case WM_HOTKEY:
        // The hotkeys are registered for this window; their presses go to the hotkey receiver.
        report(sourceOf(Control::hotkeyReceiver), Event::hotkey, static_cast<int>(wParam));
        return 0;
    case WM_SIZE:
        report(mainWindowSource, Event::placementChanged);
        return 0;
    case WM_ACTIVATEAPP:
        if (wParam) reportOwnWindowInFront();
        break;
    case WM_ACTIVATE:
        // Give the focus back to the control that had it, as a dialog does.
        if (LOWORD(wParam) == WA_INACTIVE) {
            lastFocus = GetFocus();
        } else {
            SetFocus(lastFocus && IsChild(window, lastFocus) ? lastFocus : controlWindow(Control::brightnessSlider));
        }
        return 0;
    case WM_DPICHANGED: {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        placeControls(HIWORD(wParam));
        return 0;
    }
    case WM_TIMER:
        if (wParam == sessionRegistrationTimer) {
            registerForSessionChanges(window);
        } else if (wParam == waitsForInputTimer) {
            KillTimer(window, waitsForInputTimer);
            report(mainWindowSource, Event::waitsForInput);
        } else {
            report(mainWindowSource, Event::timer, static_cast<int>(wParam));
        }
        return 0;
    case WM_DISPLAYCHANGE:
        report(mainWindowSource, Event::displaysChanged);
        return 0;
    case WM_TIMECHANGE:
        // After the clock or the time zone was set.
        report(mainWindowSource, Event::timeChanged);
        return 0;
    case WM_SYSCOMMAND:
        if (handleSystemMenuCommand(wParam)) return 0;
        break;
    case WM_POWERBROADCAST:
        reportPowerChange(wParam, lParam);
        return TRUE;
    case WM_WTSSESSION_CHANGE:
        reportSessionChange(wParam);
        return 0;
    case WM_COPYDATA:
        return receiveCommandRecord(wParam, lParam);
    case backlightAnswersMessage:
        report(mainWindowSource, Event::backlightAnswered);
        return 0;
    case firstFrameShownMessage:
        report(mainWindowSource, Event::firstFrameShown);
        // Without a timer the rest of the start comes at once rather than never.
        if (!SetTimer(window, waitsForInputTimer, USER_TIMER_MINIMUM, nullptr)) report(mainWindowSource, Event::waitsForInput);
        return 0;
    case closeAfterMenuMessage:
        destroyMainWindow();
        return 0;
    case WM_ENDSESSION:
        // Logging off ends the process without WM_DESTROY; close properly so the
        // screen is not left adjusted.
        if (wParam) DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        report(mainWindowSource, Event::beingDestroyed);
        KillTimer(window, sessionRegistrationTimer);
        if (sessionNotificationRegistered) unregisterSessionNotification(window);
        if (displayStateNotification) UnregisterPowerSettingNotification(displayStateNotification);
        displayStateNotification = nullptr;
        removeTrayIconOf(window);
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        mainWindow = nullptr;
        break;
    }
    if (message == showRequestMessage() && showRequestMessage() != 0) {
        report(mainWindowSource, Event::showRequested);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Tab, the arrows, mnemonics, Enter and Escape move and press as in a dialog
// in every window of ours that holds controls (WS_EX_CONTROLPARENT): the main
// window, and the settings dialog while it shows. Through the message's own
// top-level window, so the loop needs to know none of them.
bool handledByDialogManager(MSG& message) {
    HWND topLevel = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    return topLevel && (GetWindowLongPtrW(topLevel, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) &&
           IsDialogMessageW(topLevel, &message);
}

}  // namespace

void report(EventSource source, Event event, int argument) {
    if (eventSink) eventSink(source, event, argument);
}

UINT windowDpi() {
    return mainWindow ? GetDpiForWindow(mainWindow) : USER_DEFAULT_SCREEN_DPI;
}

int scaled(int pixelsAt96, UINT dpi) {
    return MulDiv(pixelsAt96, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

void loadMainWindow(const WindowLayout& layout, EventSink sink) {
    windowLayout = &layout;
    eventSink = sink;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_APP));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = mainWindowClassName;
    RegisterClassExW(&windowClass);

    // A fixed size: the layout is absolute, so the window minimises but does not resize.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    const MainWindowSettings& settings = layout.window;
    HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, mainWindowClassName, widen(settings.title).c_str(), style,
                                  settings.left, settings.top, settings.outerWidth, settings.outerHeight,
                                  nullptr, nullptr, instance, nullptr);
    if (!window) return;
    UINT dpi = GetDpiForWindow(window);
    SetWindowPos(window, nullptr, 0, 0, scaled(settings.outerWidth, dpi), scaled(settings.outerHeight, dpi),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    // What the first frame does not need runs once it is drawn: the shell's
    // tray and shortcut calls take longer than the whole window does.
    PostMessageW(window, firstFrameShownMessage, 0, 0);
}

void runMessageLoop() {
    if (!mainWindow) return;  // no window was made: nothing would ever end the loop
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (handledByDialogManager(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // A WM_QUIT from elsewhere, or a failing GetMessage, ends the loop with the
    // window still there: close it properly so the screen gets its ramp back.
    if (mainWindow) DestroyWindow(mainWindow);
}

void exitProgram(int code) {
    ExitProcess(static_cast<UINT>(code));
}

void destroyMainWindow() {
    if (!mainWindow) return;
    // A command to close may come while a menu is open (the tray's, the system
    // menu): the menu's loop would take the quit message the window posts as
    // it goes, and the program would never end. The menu ends first, and the
    // window once that loop is over.
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (GetGUIThreadInfo(GetCurrentThreadId(), &thread) && (thread.flags & GUI_INMENUMODE)) {
        EndMenu();
        PostMessageW(mainWindow, closeAfterMenuMessage, 0, 0);
        return;
    }
    DestroyWindow(mainWindow);
}

bool getVisible() {
    return mainWindow && IsWindowVisible(mainWindow);
}

void setVisible(bool visible) {
    ShowWindow(mainWindow, visible ? SW_SHOW : SW_HIDE);
}

WindowState getWindowState() {
    return mainWindow && IsIconic(mainWindow) ? WindowState::minimised : WindowState::normal;
}

void setWindowState(WindowState state) {
    if (state == WindowState::minimised) {
        ShowWindow(mainWindow, SW_MINIMIZE);
    } else if (IsIconic(mainWindow)) {
        ShowWindow(mainWindow, SW_RESTORE);
    }
}

std::string getTitle() {
    wchar_t title[256] = {};
    int length = GetWindowTextW(mainWindow, title, 256);
    return narrow(std::wstring_view(title, static_cast<size_t>(length)));
}

std::vector<std::uint8_t> getIcon() {
    HMODULE module = GetModuleHandleW(nullptr);
    auto resourceBytes = [module](const wchar_t* name, const wchar_t* type) -> std::span<const std::uint8_t> {
        HRSRC found = FindResourceW(module, name, type);
        HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
        const void* bytes = loaded ? LockResource(loaded) : nullptr;
        if (!bytes) return {};
        return {static_cast<const std::uint8_t*>(bytes), SizeofResource(module, found)};
    };
    return iconFileFromGroup(resourceBytes(MAKEINTRESOURCEW(IDI_APP), RT_GROUP_ICON), [&](int id) {
        return resourceBytes(MAKEINTRESOURCEW(id), RT_ICON);
    });
}

NativeHandle nativeHandle() {
    return reinterpret_cast<NativeHandle>(mainWindow);
}

void bringToFront() {
    if (mainWindow) SetForegroundWindow(mainWindow);
}

void startTimer(int timer, unsigned milliseconds) {
    if (mainWindow) SetTimer(mainWindow, static_cast<UINT_PTR>(timer), milliseconds, nullptr);
}

void stopTimer(int timer) {
    if (mainWindow) KillTimer(mainWindow, static_cast<UINT_PTR>(timer));
}
