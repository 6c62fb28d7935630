// Benchmark baseline: a window with the same title and the same 24 controls as
// the program, at the same places, with the same texts, classes and font, and
// no logic at all: what the program's own work is measured against. Title and
// font as the program draws them, so that the glyphs read from the font file
// are the same ones (under Wine the 9-point minimum and the Chinese title
// alone put some 1.2 MB of font pages on the working set).
#include <windows.h>
#include <commctrl.h>

namespace {

enum Kind { groupBox, label, slider, button, checkbox, editBox };

struct Control {
    Kind kind;
    int parent;  // index of the group box it is drawn in, or -1
    int x, y, width, height;
    const wchar_t* text;
    int maximum;  // sliders
};

// The program's window, written out again (positions at 96 DPI, in the parent).
const Control controls[] = {
    {groupBox, -1, 6, 8, 384, 56, L"亮度整体调节 [亮度:100]", 0},
    {label, 0, 8, 16, 16, 24, L"暗", 0},
    {slider, -1, 30, 24, 338, 25, L"", 200},
    {label, -1, 368, 24, 16, 24, L"亮", 0},
    {groupBox, -1, 6, 72, 384, 100, L"颜色调节[R:0,G:0,B:0]", 0},
    {label, 4, 8, 17, 16, 24, L"R", 0},
    {slider, -1, 24, 91, 352, 25, L"", 100},
    {label, -1, 14, 114, 16, 24, L"G", 0},
    {slider, -1, 24, 115, 352, 25, L"", 100},
    {label, 4, 8, 67, 16, 24, L"B", 0},
    {slider, -1, 24, 139, 352, 25, L"", 100},
    {groupBox, -1, 6, 176, 384, 88, L"模式选择 Alt+F9正常模式 Alt+F10夜间模式 Alt+F11游戏模式", 0},
    {button, 11, 8, 18, 80, 24, L"正常模式", 0},
    {button, 11, 104, 18, 80, 24, L"夜间模式", 0},
    {button, 11, 200, 18, 80, 24, L"游戏模式", 0},
    {button, 11, 296, 18, 80, 24, L"载入色彩", 0},
    {label, 11, 10, 52, 80, 22, L"已保存的色彩：", 0},
    {editBox, 11, 98, 50, 88, 24, L"0,0,0", 0},
    {button, 11, 200, 50, 80, 24, L"保存当前色彩", 0},
    {button, 11, 296, 50, 80, 24, L"清除", 0},
    {checkbox, -1, 8, 272, 120, 16, L"开机自动运行软件", 0},
    {checkbox, -1, 136, 272, 136, 16, L"运行后载入保存色彩", 0},
    {button, -1, 302, 267, 80, 23, L"使用帮助", 0},
    {label, -1, 304, 296, 80, 24, L"", 0},
};

const wchar_t* classOf(Kind kind) {
    switch (kind) {
    case label: return WC_STATICW;
    case slider: return TRACKBAR_CLASSW;
    case editBox: return WC_EDITW;
    default: return WC_BUTTONW;
    }
}

DWORD styleOf(Kind kind) {
    const DWORD focusable = WS_TABSTOP | WS_GROUP;
    switch (kind) {
    case groupBox: return BS_GROUPBOX;
    case label: return SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_NOPREFIX;
    case slider: return focusable | TBS_HORZ | TBS_NOTICKS | TBS_BOTH;
    case button: return focusable | BS_PUSHBUTTON;
    case checkbox: return focusable | BS_AUTOCHECKBOX;
    case editBox: return focusable | ES_AUTOHSCROLL;
    }
    return 0;
}

HFONT font = nullptr;

void createControls(HWND parent) {
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    const UINT dpi = GetDpiForWindow(parent);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
    // The program's font: the message font, at least 9 points.
    LOGFONTW message = metrics.lfMessageFont;
    const LONG legible = -MulDiv(9, static_cast<int>(dpi), 72);
    if (message.lfHeight > legible) message.lfHeight = legible;
    font = CreateFontIndirectW(&message);
    auto scaled = [dpi](int pixels) { return MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); };
    int id = 100;
    for (const Control& control : controls) {
        int x = control.x, y = control.y;
        for (int parentIndex = control.parent; parentIndex >= 0; parentIndex = controls[parentIndex].parent) {
            x += controls[parentIndex].x;
            y += controls[parentIndex].y;
        }
        HWND window = CreateWindowExW(control.kind == editBox ? WS_EX_CLIENTEDGE : 0, classOf(control.kind),
                                      control.text, WS_CHILD | WS_VISIBLE | styleOf(control.kind), scaled(x),
                                      scaled(y), scaled(control.width), scaled(control.height), parent,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), nullptr, nullptr);
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (control.kind == slider) {
            SendMessageW(window, TBM_SETRANGEMAX, FALSE, control.maximum);
            SendMessageW(window, TBM_SETPOS, TRUE, control.maximum / 2);
        }
        if (control.kind == groupBox)
            SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        createControls(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"BenchBareControlsWindow";
    RegisterClassExW(&windowClass);
    HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, windowClass.lpszClassName, L"澄晖屏幕亮度调节器v1.0",
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 50, 50, 402, 326,
                                  nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(font);
    return 0;
}
