// The windows that say something on a monitor for a moment: the level panel
// and each monitor's number. Of the overlays' kind: layered, click-through,
// topmost, never activated, out of the taskbar and Alt+Tab and, where Windows
// can, out of screen captures; drawn in the message font at the DPI of the
// monitor they are on.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/on_screen.h"
#include "platform/win32/identifiers.h"
#include "platform/win32/internal.h"
#include "platform/win32/text.h"

namespace {

constexpr DWORD excludeFromCapture = 0x00000011;  // WDA_EXCLUDEFROMCAPTURE, Windows 10 2004 and later
constexpr DWORD saidExStyle = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
constexpr BYTE saidOpacity = 232;
constexpr COLORREF backgroundColour = RGB(32, 32, 32);
constexpr COLORREF textColour = RGB(255, 255, 255);
constexpr COLORREF emptyBarColour = RGB(88, 88, 88);

// In pixels at 96 DPI.
constexpr int padding = 16;
constexpr int barGap = 10;
constexpr int barHeight = 6;
constexpr int narrowest = 160;  // the text area of a short text
constexpr int barWidth = 240;
constexpr int aboveWorkAreaBottom = 56;

// What one window shows: a line, and under it a smaller line or a bar.
struct Said {
    std::wstring line;
    std::wstring below;  // empty: none
    int bar = noBar;
    UINT dpi = USER_DEFAULT_SCREEN_DPI;
    HFONT lineFont = nullptr;
    HFONT belowFont = nullptr;
    Said() = default;
    Said(const Said&) = delete;
    Said& operator=(const Said&) = delete;
    ~Said() {
        if (lineFont) DeleteObject(lineFont);
        if (belowFont) DeleteObject(belowFont);
    }
};

struct SaidWindow {
    HWND window = nullptr;
    ScreenRect monitor;
    std::unique_ptr<Said> said;
};

SaidWindow panel;
std::vector<SaidWindow> identities;

SIZE textSize(HDC dc, HFONT font, const std::wstring& text) {
    const HGDIOBJ old = SelectObject(dc, font);
    RECT rect{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    return {rect.right, rect.bottom};
}

// The window's size for what it says.
SIZE sizeFor(HWND window, const Said& said) {
    HDC dc = GetDC(window);
    const SIZE line = textSize(dc, said.lineFont, said.line);
    LONG width = line.cx, height = line.cy;
    if (!said.below.empty()) {
        const SIZE below = textSize(dc, said.belowFont, said.below);
        width = std::max(width, below.cx);
        height += below.cy;
    }
    ReleaseDC(window, dc);
    if (said.bar != noBar) {
        width = std::max<LONG>(width, scaled(barWidth, said.dpi));
        height += scaled(barGap + barHeight, said.dpi);
    }
    const int pad = scaled(padding, said.dpi);
    return {std::max<LONG>(width, scaled(narrowest, said.dpi)) + 2 * pad, height + 2 * pad};
}

void fill(HDC dc, const RECT& rect, COLORREF colour) {
    SetDCBrushColor(dc, colour);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void paint(HWND window, const Said& said) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    fill(dc, client, backgroundColour);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColour);
    const int pad = scaled(padding, said.dpi);
    RECT rect{pad, pad, client.right - pad, pad};
    const auto drawLine = [&](HFONT font, const std::wstring& text) {
        rect.bottom = rect.top + textSize(dc, font, text).cy;
        const HGDIOBJ old = SelectObject(dc, font);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old);
        rect.top = rect.bottom;
    };
    drawLine(said.lineFont, said.line);
    if (!said.below.empty()) drawLine(said.belowFont, said.below);
    if (said.bar != noBar) {
        RECT bar{rect.left, rect.top + scaled(barGap, said.dpi), rect.right, rect.top + scaled(barGap + barHeight, said.dpi)};
        fill(dc, bar, emptyBarColour);
        bar.right = bar.left + MulDiv(bar.right - bar.left, std::clamp(said.bar, 0, fullBar), fullBar);
        fill(dc, bar, textColour);
    }
    EndPaint(window, &paint);
}

LRESULT CALLBACK saidWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
    case WM_DPICHANGED: return 0;  // laid on its monitor by the program, not scaled by Windows
    case WM_PAINT:
        if (const auto* said = reinterpret_cast<const Said*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
            paint(window, *said);
            return 0;
        }
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool registerClass(const wchar_t* name) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = saidWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = nullptr;
    windowClass.lpszClassName = name;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Made on the monitor, so that it takes that monitor's DPI; shown once laid.
// Not owned by the main window, which may be hidden in the tray.
bool create(SaidWindow& made, const wchar_t* className, const ScreenRect& monitor) {
    if (!registerClass(className)) return false;
    HWND window = CreateWindowExW(saidExStyle, className, L"", WS_POPUP, monitor.left, monitor.top, 1, 1, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) return false;
    SetLayeredWindowAttributes(window, 0, saidOpacity, LWA_ALPHA);
    // Refused before Windows 10 2004 (and by Wine): then screenshots show it.
    SetWindowDisplayAffinity(window, excludeFromCapture);
    made.window = window;
    made.monitor = monitor;
    made.said = std::make_unique<Said>();
    made.said->dpi = GetDpiForWindow(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made.said.get()));
    return true;
}

void destroy(SaidWindow& made) {
    if (made.window) DestroyWindow(made.window);
    made = SaidWindow{};
}

RECT workAreaOf(const ScreenRect& monitor) {
    const RECT whole{monitor.left, monitor.top, monitor.right, monitor.bottom};
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(MonitorFromRect(&whole, MONITOR_DEFAULTTONEAREST), &info)) return whole;
    return info.rcWork;
}

void showAt(const SaidWindow& made, const SIZE& size, int left, int top) {
    SetWindowPos(made.window, HWND_TOPMOST, left, top, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(made.window, nullptr, FALSE);
}

}  // namespace

ScreenPoint pointerPosition() {
    POINT at{0, 0};
    // The process is per-monitor aware: physical pixels, as the monitors' rectangles.
    GetCursorPos(&at);
    return {at.x, at.y};
}

void showLevelPanel(const ScreenRect& monitor, const std::string& text, int bar) {
    // Another monitor may have another DPI: the panel is made afresh there.
    if (panel.window && !(panel.monitor == monitor)) destroy(panel);
    if (!panel.window) {
        if (!create(panel, levelPanelClassName, monitor)) return;
        panel.said->lineFont = createUiFont(panel.said->dpi, 150);
    }
    Said& said = *panel.said;
    said.line = widen(text);
    said.bar = bar;
    SetWindowTextW(panel.window, said.line.c_str());
    const SIZE size = sizeFor(panel.window, said);
    const RECT work = workAreaOf(monitor);
    showAt(panel, size, (work.left + work.right - size.cx) / 2,
           work.bottom - size.cy - scaled(aboveWorkAreaBottom, said.dpi));
}

void hideLevelPanel() {
    if (panel.window) ShowWindow(panel.window, SW_HIDE);
}

void showMonitorIdentities(const std::vector<MonitorIdentity>& shown) {
    hideMonitorIdentities();
    for (const MonitorIdentity& identity : shown) {
        SaidWindow made;
        if (!create(made, identityWindowClassName, identity.monitor)) continue;
        Said& said = *made.said;
        said.lineFont = createUiFont(said.dpi, 800, FW_BOLD);
        said.belowFont = createUiFont(said.dpi, 200);
        said.line = widen(identity.number);
        said.below = widen(identity.name);
        SetWindowTextW(made.window, (said.line + L" " + said.below).c_str());
        const SIZE size = sizeFor(made.window, said);
        const ScreenRect& m = identity.monitor;
        showAt(made, size, (m.left + m.right - size.cx) / 2, (m.top + m.bottom - size.cy) / 2);
        identities.push_back(std::move(made));
    }
}

void hideMonitorIdentities() {
    for (SaidWindow& made : identities) destroy(made);
    identities.clear();
}
