// The settings dialog, built from its layout table like the main window. It is
// a dialog of its own class (DefDlgProc does the dialog's part: mnemonics on
// labels, the default button, the focus kept across activation), made without
// a template and passed through IsDialogMessage by the window's message loop
// like every window of ours that holds controls: modal for the user (the main
// window is disabled while it shows), but no modal loop of its own, so its
// events reach the program's queue like every other.
#include <windows.h>
#include <commctrl.h>

#include <array>
#include <optional>

#include "platform/dialog.h"
#include "platform/window_placement.h"
#include "platform/win32/handles.h"
#include "platform/win32/identifiers.h"
#include "platform/win32/internal.h"
#include "platform/win32/text.h"

namespace {

HWND dialogWindow = nullptr;
const DialogLayout* dialogLayout = nullptr;
std::array<HWND, dialogControlCount> dialogControls{};
std::array<int, dialogControlCount> reportedPositions{};
OwnedFont dialogFont;

constexpr DWORD dialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD dialogExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

int controlIdOf(DialogControl control) {
    return firstDialogControlId + indexOf(control);
}

std::optional<DialogControl> dialogControlOf(int id) {
    const int index = id - firstDialogControlId;
    if (index < 0 || index >= dialogControlCount) return std::nullopt;
    return static_cast<DialogControl>(index);
}

HWND windowOf(DialogControl control) {
    return dialogControls[static_cast<std::size_t>(indexOf(control))];
}

const wchar_t* windowClassOf(DialogControlKind kind) {
    switch (kind) {
    case DialogControlKind::groupBox:
    case DialogControlKind::checkbox:
    case DialogControlKind::button: return WC_BUTTONW;
    case DialogControlKind::label: return WC_STATICW;
    case DialogControlKind::editBox: return WC_EDITW;
    case DialogControlKind::choiceBox:
    case DialogControlKind::listChoice: return WC_COMBOBOXW;
    case DialogControlKind::slider: return TRACKBAR_CLASSW;
    case DialogControlKind::keyBox: return HOTKEY_CLASSW;
    }
    return WC_STATICW;
}

// Every control that takes the focus is a Tab stop of its own group, in the
// table's order; labels keep their '&' so that their mnemonic reaches the next box.
DWORD styleOf(const DialogControlLayout& row) {
    const DWORD focusable = WS_TABSTOP | WS_GROUP;
    switch (row.kind) {
    case DialogControlKind::groupBox: return BS_GROUPBOX;
    case DialogControlKind::label: return SS_LEFT;
    case DialogControlKind::checkbox: return focusable | BS_AUTOCHECKBOX;
    case DialogControlKind::editBox: return focusable | ES_AUTOHSCROLL;
    case DialogControlKind::choiceBox: return focusable | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL;
    case DialogControlKind::listChoice: return focusable | CBS_DROPDOWNLIST | WS_VSCROLL;
    case DialogControlKind::slider: return focusable | TBS_HORZ | TBS_NOTICKS | TBS_BOTH;
    case DialogControlKind::keyBox: return focusable;
    case DialogControlKind::button:
        return focusable | (row.control == dialogLayout->acceptButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    }
    return 0;
}

RECT scaledRect(const DialogControlLayout& row, UINT dpi) {
    return RECT{scaled(row.x, dpi), scaled(row.y, dpi), scaled(row.x + row.width, dpi),
                scaled(row.y + row.height, dpi)};
}

void createDialogControls(HWND dialog, UINT dpi) {
    dialogFont = OwnedFont(createUiFont(dpi));
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const DialogControlLayout& row : dialogLayout->controls) {
        const RECT place = scaledRect(row, dpi);
        const DWORD exStyle =
            row.kind == DialogControlKind::editBox || row.kind == DialogControlKind::keyBox ? WS_EX_CLIENTEDGE : 0;
        HWND control = CreateWindowExW(exStyle, windowClassOf(row.kind), widen(row.text).c_str(),
                                       WS_CHILD | WS_VISIBLE | styleOf(row), place.left, place.top,
                                       place.right - place.left, place.bottom - place.top, dialog,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlIdOf(row.control))),
                                       instance, nullptr);
        dialogControls[static_cast<std::size_t>(indexOf(row.control))] = control;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont.get()), FALSE);
        if (row.kind == DialogControlKind::choiceBox) {
            for (const char* choice : row.choices)
                SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(choice).c_str()));
        }
        if (row.kind == DialogControlKind::slider) {
            SendMessageW(control, TBM_SETRANGEMIN, FALSE, row.slider.minimum);
            SendMessageW(control, TBM_SETRANGEMAX, FALSE, row.slider.maximum);
            SendMessageW(control, TBM_SETPAGESIZE, 0, row.slider.pageStep);
            SendMessageW(control, TBM_SETLINESIZE, 0, row.slider.lineStep);
            // Wine's trackbar places its thumb only when the position changes, so a
            // range around 0 would show 0 at the left end: move it once first.
            SendMessageW(control, TBM_SETPOS, FALSE, row.slider.maximum);
            SendMessageW(control, TBM_SETPOS, TRUE, row.slider.position);
            reportedPositions[static_cast<std::size_t>(indexOf(row.control))] = row.slider.position;
        }
    }
    for (const DialogControlLayout& row : dialogLayout->controls) {
        if (row.kind == DialogControlKind::groupBox)
            SetWindowPos(windowOf(row.control), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void placeDialogControls(UINT dpi) {
    OwnedFont font(createUiFont(dpi));
    for (const DialogControlLayout& row : dialogLayout->controls) {
        HWND control = windowOf(row.control);
        const RECT place = scaledRect(row, dpi);
        SetWindowPos(control, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    }
    dialogFont = std::move(font);
}

void reportClick(DialogControl control) {
    report(sourceOf(control), Event::click);
}

bool reportsClicks(DialogControl control) {
    const DialogControlKind kind = dialogLayout->of(control).kind;
    return kind == DialogControlKind::button || kind == DialogControlKind::checkbox;
}

LRESULT CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        if (!dialogLayout) break;
        const int id = LOWORD(wParam);
        // Escape arrives as IDCANCEL, Enter without a default as IDOK.
        if (id == IDCANCEL) {
            reportClick(dialogLayout->cancelButton);
            return 0;
        }
        if (id == IDOK) {
            reportClick(dialogLayout->acceptButton);
            return 0;
        }
        std::optional<DialogControl> control = dialogControlOf(id);
        if (control && HIWORD(wParam) == BN_CLICKED && reportsClicks(*control)) reportClick(*control);
        if (control && HIWORD(wParam) == CBN_SELCHANGE && dialogLayout->of(*control).kind == DialogControlKind::listChoice)
            report(sourceOf(*control), Event::choiceChanged);
        return 0;
    }
    case WM_CLOSE:
        if (dialogLayout) reportClick(dialogLayout->cancelButton);
        return 0;
    case WM_HSCROLL: {
        if (!lParam || !dialogLayout) break;
        std::optional<DialogControl> control = dialogControlOf(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
        if (!control) break;
        const std::size_t index = static_cast<std::size_t>(indexOf(*control));
        const int position = static_cast<int>(SendMessageW(reinterpret_cast<HWND>(lParam), TBM_GETPOS, 0, 0));
        if (position != reportedPositions[index]) {
            reportedPositions[index] = position;
            report(sourceOf(*control), Event::positionChanged);
        }
        return 0;
    }
    case WM_CTLCOLORSTATIC: {
        if (!dialogLayout) break;
        std::optional<DialogControl> control = dialogControlOf(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
        if (!control) break;
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, dialogLayout->of(*control).textColor);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_DPICHANGED: {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        if (dialogLayout) placeDialogControls(HIWORD(wParam));
        return 0;
    }
    case WM_DESTROY:
        // Also when it goes with the main window: the main window must not stay disabled.
        if (mainWindow) EnableWindow(mainWindow, TRUE);
        dialogWindow = nullptr;
        dialogLayout = nullptr;
        dialogControls = {};
        break;
    }
    return DefDlgProcW(window, message, wParam, lParam);
}

void registerDialogClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = dialogProc;
    windowClass.cbWndExtra = DLGWINDOWEXTRA;  // where DefDlgProc keeps the dialog's own state
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = settingsDialogClassName;
    registered = RegisterClassExW(&windowClass) != 0;
}

}  // namespace

void openDialog(const DialogLayout& layout) {
    if (dialogWindow || !mainWindow) return;
    registerDialogClass();
    dialogLayout = &layout;
    const UINT dpi = windowDpi();
    RECT outer{0, 0, scaled(layout.clientWidth, dpi), scaled(layout.clientHeight, dpi)};
    AdjustWindowRectExForDpi(&outer, dialogStyle, FALSE, dialogExStyle, dpi);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    // Centred over the main window, inside the work area of its monitor.
    RECT owner{};
    GetWindowRect(mainWindow, &owner);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(mainWindow, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const ScreenRect place = placeOverWithin({owner.left, owner.top, owner.right, owner.bottom}, width, height,
                                             {work.left, work.top, work.right, work.bottom});

    dialogWindow = CreateWindowExW(dialogExStyle, settingsDialogClassName, widen(layout.title).c_str(), dialogStyle,
                                   place.left, place.top, width, height, mainWindow, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    if (!dialogWindow) {
        dialogLayout = nullptr;
        return;
    }
    createDialogControls(dialogWindow, dpi);
    // Enter clicks it wherever the focus is, unless on another push button.
    SendMessageW(dialogWindow, DM_SETDEFID, static_cast<WPARAM>(controlIdOf(layout.acceptButton)), 0);
    EnableWindow(mainWindow, FALSE);
    ShowWindow(dialogWindow, SW_SHOW);
    UpdateWindow(dialogWindow);
}

void closeDialog() {
    if (!dialogWindow) return;
    // Enabled before the dialog goes, so that the main window takes the activation back.
    EnableWindow(mainWindow, TRUE);
    DestroyWindow(dialogWindow);
}

bool dialogShown() {
    return dialogWindow != nullptr;
}

std::string getDialogText(DialogControl control) {
    HWND window = windowOf(control);
    if (!window) return {};
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied));
    return narrow(text);
}

void setDialogText(DialogControl control, const std::string& text) {
    HWND window = windowOf(control);
    if (!window) return;
    SetWindowTextW(window, widen(text).c_str());
    // A label's new text must not leave the old one's pixels behind.
    if (dialogLayout->of(control).kind == DialogControlKind::label) InvalidateRect(window, nullptr, TRUE);
}

bool getDialogChecked(DialogControl checkbox) {
    HWND window = windowOf(checkbox);
    return window && SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void setDialogChecked(DialogControl checkbox, bool checked) {
    if (HWND window = windowOf(checkbox)) SendMessageW(window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

int getDialogSliderPosition(DialogControl slider) {
    HWND window = windowOf(slider);
    return window ? static_cast<int>(SendMessageW(window, TBM_GETPOS, 0, 0)) : 0;
}

void setDialogSliderPosition(DialogControl slider, int position) {
    HWND window = windowOf(slider);
    if (!window) return;
    SendMessageW(window, TBM_SETPOS, TRUE, position);
    reportedPositions[static_cast<std::size_t>(indexOf(slider))] =
        static_cast<int>(SendMessageW(window, TBM_GETPOS, 0, 0));
}

void setDialogSliderThumbShown(DialogControl slider, bool shown) {
    HWND window = windowOf(slider);
    if (!window) return;
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR wanted = shown ? style & ~static_cast<LONG_PTR>(TBS_NOTHUMB) : style | TBS_NOTHUMB;
    if (wanted == style) return;
    // The trackbar takes a new style from WM_STYLECHANGED and lays itself out again.
    SetWindowLongPtrW(window, GWL_STYLE, wanted);
    InvalidateRect(window, nullptr, TRUE);
}

void setDialogChoices(DialogControl list, const std::vector<std::string>& entries) {
    HWND window = windowOf(list);
    if (!window) return;
    SendMessageW(window, CB_RESETCONTENT, 0, 0);
    for (const std::string& entry : entries)
        SendMessageW(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(entry).c_str()));
    SendMessageW(window, CB_SETCURSEL, 0, 0);
}

int getDialogChoice(DialogControl list) {
    HWND window = windowOf(list);
    return window ? static_cast<int>(SendMessageW(window, CB_GETCURSEL, 0, 0)) : -1;
}

// The hotkey control's modifier flags: Shift 1, Ctrl 2, Alt 4.
KeyCombination getDialogKey(DialogControl box) {
    const LRESULT held = SendMessageW(windowOf(box), HKM_GETHOTKEY, 0, 0);
    const int flags = HIBYTE(LOWORD(held));
    const int modifiers = (flags & HOTKEYF_CONTROL ? modifierControl : 0) + (flags & HOTKEYF_SHIFT ? modifierShift : 0) +
                          (flags & HOTKEYF_ALT ? modifierAlt : 0);
    return {modifiers, LOBYTE(LOWORD(held))};
}

void setDialogKey(DialogControl box, const KeyCombination& combination) {
    const int m = combination.modifiers;
    const int key = combination.key;
    // The keys of the cursor block, named apart from the number pad's by this flag.
    const bool extended = (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT || key == VK_DELETE || key == VK_DIVIDE;
    const int flags = (m & modifierControl ? HOTKEYF_CONTROL : 0) | (m & modifierShift ? HOTKEYF_SHIFT : 0) |
                      (m & modifierAlt ? HOTKEYF_ALT : 0) | (extended ? HOTKEYF_EXT : 0);
    SendMessageW(windowOf(box), HKM_SETHOTKEY, MAKEWORD(combination.key, flags), 0);
}

void setDialogEnabled(DialogControl control, bool enabled) {
    if (HWND window = windowOf(control)) EnableWindow(window, enabled ? TRUE : FALSE);
}

void focusDialogControl(DialogControl control) {
    HWND window = windowOf(control);
    if (!window) return;
    // As the dialog moves it: the default button follows.
    SendMessageW(dialogWindow, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(window), TRUE);
    const DialogControlKind kind = dialogLayout->of(control).kind;
    if (kind == DialogControlKind::editBox) SendMessageW(window, EM_SETSEL, 0, -1);
    if (kind == DialogControlKind::choiceBox) SendMessageW(window, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}
