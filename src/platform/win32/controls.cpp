// The main window's controls: built from the layout table, scaled for the
// monitor's DPI, and what they report turned into toolkit events.
#include <windows.h>
#include <commctrl.h>

#include <array>
#include <optional>

#include "platform/toolkit.h"
#include "platform/win32/handles.h"
#include "platform/win32/identifiers.h"
#include "platform/win32/internal.h"
#include "platform/win32/text.h"

namespace {

std::array<HWND, controlCount> controls{};
std::array<Colorref, controlCount> textColors{};
// The position each slider last reported as a change: Windows also notifies
// when nothing moved (the end of a drag, an arrow key at the end of the track).
std::array<int, controlCount> reportedPositions{};
OwnedFont uiFont;

const wchar_t* windowClassOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::groupBox:
    case ControlKind::button:
    case ControlKind::checkbox: return WC_BUTTONW;
    case ControlKind::label: return WC_STATICW;
    case ControlKind::slider: return TRACKBAR_CLASSW;
    case ControlKind::editBox: return WC_EDITW;
    }
    return WC_STATICW;
}

DWORD styleOf(ControlKind kind) {
    // Sliders, buttons, checkboxes and the edit box take the focus; Tab follows
    // the layout's order, which runs top to bottom and left to right.
    const DWORD focusable = WS_TABSTOP | WS_GROUP;
    switch (kind) {
    case ControlKind::groupBox: return BS_GROUPBOX;
    case ControlKind::label: return SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_NOPREFIX;
    case ControlKind::slider: return focusable | TBS_HORZ | TBS_NOTICKS | TBS_BOTH;
    case ControlKind::button: return focusable | BS_PUSHBUTTON;
    case ControlKind::checkbox: return focusable | BS_AUTOCHECKBOX;
    case ControlKind::editBox: return focusable | ES_AUTOHSCROLL;
    }
    return 0;
}

std::optional<Control> controlOf(HWND window) {
    for (int i = 0; i < controlCount; ++i) {
        if (window && controls[i] == window) return static_cast<Control>(i);
    }
    return std::nullopt;
}

}  // namespace

HFONT createUiFont(UINT dpi, int percent, LONG weight) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
    LOGFONTW font = metrics.lfMessageFont;
    // Chinese glyphs need about 12 pixels at 96 DPI to stay legible; some systems
    // set a smaller message font.
    const LONG legible = -MulDiv(9, static_cast<int>(dpi), 72);
    if (font.lfHeight > legible) font.lfHeight = legible;
    font.lfHeight = MulDiv(font.lfHeight, percent, 100);
    if (weight != 0) font.lfWeight = weight;
    return CreateFontIndirectW(&font);
}

namespace {

RECT scaledRect(Control control, UINT dpi) {
    const ControlLayout& layout = windowLayout->of(control);
    ClientPlace place = windowLayout->clientPlace(control);
    return RECT{scaled(place.x, dpi), scaled(place.y, dpi), scaled(place.x + layout.width, dpi),
                scaled(place.y + layout.height, dpi)};
}

void onSliderScrolled(HWND slider) {
    std::optional<Control> control = controlOf(slider);
    if (!control) return;
    int index = static_cast<int>(*control);
    int position = static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0));
    if (position == reportedPositions[index]) return;
    reportedPositions[index] = position;
    report(sourceOf(*control), Event::positionChanged);
}

// Themed checkboxes ignore the text colour of WM_CTLCOLORSTATIC, so the red
// caption is painted over the default one once the control has drawn itself.
LRESULT drawCheckboxCaption(const NMCUSTOMDRAW& draw) {
    if (draw.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYPOSTPAINT;
    if (draw.dwDrawStage != CDDS_POSTPAINT) return CDRF_DODEFAULT;
    HWND checkbox = draw.hdr.hwndFrom;
    std::optional<Control> control = controlOf(checkbox);
    if (!control) return CDRF_DODEFAULT;
    UINT dpi = windowDpi();
    RECT area = draw.rc;
    area.left += scaled(14, dpi);  // right of the tick box
    FillRect(draw.hdc, &area, GetSysColorBrush(COLOR_BTNFACE));

    wchar_t text[64] = {};
    GetWindowTextW(checkbox, text, 64);
    HGDIOBJ previousFont = SelectObject(draw.hdc, uiFont.get());
    SetTextColor(draw.hdc, textColors[static_cast<int>(*control)]);
    SetBkMode(draw.hdc, TRANSPARENT);
    RECT textArea = area;
    textArea.left += scaled(2, dpi);
    DrawTextW(draw.hdc, text, -1, &textArea, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);

    bool focusShown = !(SendMessageW(checkbox, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
    if (GetFocus() == checkbox && focusShown) {
        RECT extent = textArea;
        DrawTextW(draw.hdc, text, -1, &extent, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX | DT_CALCRECT);
        int height = extent.bottom - extent.top;
        extent.top = textArea.top + (textArea.bottom - textArea.top - height) / 2;
        extent.bottom = extent.top + height;
        InflateRect(&extent, scaled(1, dpi), 0);
        IntersectRect(&extent, &extent, &draw.rc);
        DrawFocusRect(draw.hdc, &extent);
    }
    SelectObject(draw.hdc, previousFont);
    return CDRF_DODEFAULT;
}

// comctl32 is loaded when the window is made, not imported. Under Wine its
// initialisation starts the desktop's own process when none runs yet and hands
// it this process's standard error; imported, that happened before the program
// could let go of the handles it was started with, and a script reading them
// waited for the program to close. From the system folder only; the manifest's
// activation context picks version 6.
void registerCommonControls() {
    using Register = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    static const HMODULE library = LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    FARPROC found = library ? GetProcAddress(library, "InitCommonControlsEx") : nullptr;
    // Through the generic function pointer type, which converts to any other.
    const auto registerClasses = reinterpret_cast<Register>(reinterpret_cast<void (*)()>(found));
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_HOTKEY_CLASS};
    if (registerClasses) registerClasses(&classes);
}

}  // namespace

HWND controlWindow(Control control) {
    return controls[static_cast<int>(control)];
}

void createControls(HWND parent, UINT dpi) {
    registerCommonControls();
    uiFont = OwnedFont(createUiFont(dpi));
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const ControlLayout& layout : windowLayout->controls) {
        int index = static_cast<int>(layout.control);
        RECT place = scaledRect(layout.control, dpi);
        DWORD exStyle = layout.kind == ControlKind::editBox ? WS_EX_CLIENTEDGE : 0;
        HWND control = CreateWindowExW(exStyle, windowClassOf(layout.kind), widen(layout.text).c_str(),
                                       WS_CHILD | WS_VISIBLE | styleOf(layout.kind), place.left, place.top,
                                       place.right - place.left, place.bottom - place.top, parent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(layout.control))),
                                       instance, nullptr);
        controls[index] = control;
        textColors[index] = layout.textColor;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(uiFont.get()), FALSE);
        if (layout.kind == ControlKind::slider) {
            const SliderSettings& slider = layout.slider;
            SendMessageW(control, TBM_SETRANGEMIN, FALSE, slider.minimum);
            SendMessageW(control, TBM_SETRANGEMAX, FALSE, slider.maximum);
            SendMessageW(control, TBM_SETPAGESIZE, 0, slider.pageStep);
            SendMessageW(control, TBM_SETLINESIZE, 0, slider.lineStep);
            SendMessageW(control, TBM_SETPOS, TRUE, slider.position);
            reportedPositions[index] = slider.position;
        }
    }
    // Group boxes lie beneath the controls drawn inside them.
    for (const ControlLayout& layout : windowLayout->controls) {
        if (layout.kind == ControlKind::groupBox)
            SetWindowPos(controlWindow(layout.control), HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void placeControls(UINT dpi) {
    OwnedFont font(createUiFont(dpi));
    for (const ControlLayout& layout : windowLayout->controls) {
        HWND control = controlWindow(layout.control);
        RECT place = scaledRect(layout.control, dpi);
        SetWindowPos(control, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    }
    uiFont = std::move(font);
}

bool handleControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_HSCROLL:
        if (!lParam) return false;
        onSliderScrolled(reinterpret_cast<HWND>(lParam));
        result = 0;
        return true;
    case WM_COMMAND: {
        if (!lParam || HIWORD(wParam) != BN_CLICKED) return false;
        std::optional<Control> control = controlOf(reinterpret_cast<HWND>(lParam));
        if (!control) return false;
        ControlKind kind = windowLayout->of(*control).kind;
        if (kind == ControlKind::button || kind == ControlKind::checkbox)
            report(sourceOf(*control), Event::click);
        result = 0;
        return true;
    }
    case WM_CTLCOLORSTATIC: {
        std::optional<Control> control = controlOf(reinterpret_cast<HWND>(lParam));
        if (!control) return false;
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, textColors[static_cast<int>(*control)]);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        return true;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code != NM_CUSTOMDRAW) return false;
        std::optional<Control> control = controlOf(header->hwndFrom);
        if (!control || windowLayout->of(*control).kind != ControlKind::checkbox) return false;
        result = drawCheckboxCaption(*reinterpret_cast<const NMCUSTOMDRAW*>(lParam));
        return true;
    }
    }
    return false;
}

int getSliderPosition(Control slider) {
    return static_cast<int>(SendMessageW(controlWindow(slider), TBM_GETPOS, 0, 0));
}

void setSliderPosition(Control slider, int position) {
    HWND window = controlWindow(slider);
    SendMessageW(window, TBM_SETPOS, TRUE, position);  // reports nothing to the parent
    reportedPositions[static_cast<int>(slider)] = static_cast<int>(SendMessageW(window, TBM_GETPOS, 0, 0));
}

void setCaption(Control groupBox, const std::string& text) {
    HWND window = controlWindow(groupBox);
    SetWindowTextW(window, widen(text).c_str());
    // A shorter caption must not leave the end of the longer one behind: redraw
    // the band the caption's line takes.
    RECT area;
    GetWindowRect(window, &area);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&area), 2);
    TEXTMETRICW metrics{};
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, uiFont.get());
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    area.bottom = area.top + metrics.tmHeight + metrics.tmExternalLeading + scaled(2, windowDpi());
    RedrawWindow(GetParent(window), &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void setTextColor(Control label, Colorref color) {
    textColors[static_cast<int>(label)] = color;
    InvalidateRect(controlWindow(label), nullptr, TRUE);
}

void setEditText(Control editBox, const std::string& text) {
    SetWindowTextW(controlWindow(editBox), widen(text).c_str());
}

bool getChecked(Control checkbox) {
    return SendMessageW(controlWindow(checkbox), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void setChecked(Control checkbox, bool checked) {
    SendMessageW(controlWindow(checkbox), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

NativeHandle nativeHandle(Control control) {
    return reinterpret_cast<NativeHandle>(controlWindow(control));
}
