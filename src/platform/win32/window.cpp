// The main window: its class, creation, DPI, the window procedure that turns
// Windows messages into toolkit events, and the message loop.
#include <windows.h>

#include "platform/toolkit.h"
#include "platform/win32/text.h"
#include "res/resource.h"
#include "shell/events.h"
#include "shell/layout.h"

namespace {

constexpr wchar_t mainWindowClass[] = L"ChenghuiScreenBrightnessWindow";
constexpr EventSource mainWindowSource{SourceKind::mainWindow, 0};

HWND mainWindow = nullptr;
void (*programEndRoutine)() = nullptr;

int scaled(int pixelsAt96, UINT dpi) {
    return MulDiv(pixelsAt96, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        mainWindow = window;
        raiseEvent(mainWindowSource, Event::created);
        return 0;
    case WM_DPICHANGED: {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_ENDSESSION:
        // Logging off ends the process without WM_DESTROY; close properly so the
        // screen is not left adjusted.
        if (wParam) DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        raiseEvent(mainWindowSource, Event::beingDestroyed);
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        mainWindow = nullptr;
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void loadMainWindow() {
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
    windowClass.lpszClassName = mainWindowClass;
    RegisterClassExW(&windowClass);

    // Fixed-size window: the layout is absolute, so it can be minimised but not resized.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    const MainWindowSettings& settings = mainWindowSettings;
    HWND window = CreateWindowExW(0, mainWindowClass, widen(settings.title).c_str(), style, settings.left,
                                  settings.top, settings.outerWidth, settings.outerHeight, nullptr, nullptr,
                                  instance, nullptr);
    if (!window) return;
    UINT dpi = GetDpiForWindow(window);
    SetWindowPos(window, nullptr, 0, 0, scaled(settings.outerWidth, dpi), scaled(settings.outerHeight, dpi),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
}

void runMessageLoop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab and arrow keys move between the controls as in a dialog.
        if (mainWindow && IsDialogMessageW(mainWindow, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void atProgramEnd(void (*routine)()) {
    programEndRoutine = routine;
}

void exitProgram(int code) {
    if (programEndRoutine) programEndRoutine();
    ExitProcess(static_cast<UINT>(code));
}

void destroyMainWindow() {
    if (mainWindow) DestroyWindow(mainWindow);
}
