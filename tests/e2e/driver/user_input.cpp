#include "user_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "app_process.h"
#include "window_reading.h"

#include <commctrl.h>

namespace {

void sendMouse(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

void moveMouseTo(int x, int y) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

int otherWindowHotkeys = 0;

LRESULT CALLBACK otherWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HOTKEY) ++otherWindowHotkeys;
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void clickWindow(HWND window) {
    if (window) {
        RECT rect;
        GetWindowRect(window, &rect);
        SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    pumpFor(50);
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    pumpFor(50);
    sendMouse(MOUSEEVENTF_LEFTUP);
    pumpFor(300);
}

void pressButton(HWND button) {
    SendMessageW(button, BM_CLICK, 0, 0);
    pumpFor(100);
}

void pressKeys(std::initializer_list<WORD> chord) {
    std::vector<INPUT> inputs;
    for (WORD key : chord) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = chord.end(); key != chord.begin();) {
        --key;
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    pumpFor(300);
}

void pressKey(WORD virtualKey) {
    pressKeys({virtualKey});
}

void dragThumb(HWND trackbar, int screenX) {
    RECT thumb = remoteRect(trackbar, TBM_GETTHUMBRECT);
    MapWindowPoints(trackbar, nullptr, reinterpret_cast<POINT*>(&thumb), 2);
    int x = (thumb.left + thumb.right) / 2;
    int y = (thumb.top + thumb.bottom) / 2;
    moveMouseTo(x, y);
    pumpFor(100);
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    pumpFor(100);
    const int steps = 12;
    for (int step = 1; step <= steps; ++step) {
        moveMouseTo(x + (screenX - x) * step / steps, y);
        pumpFor(40);
    }
    sendMouse(MOUSEEVENTF_LEFTUP);
    pumpFor(400);
}

void clickMinimiseButton(HWND window) {
    // Find the button the way the mouse would: ask the window what each point of
    // its caption is.
    RECT outer;
    GetWindowRect(window, &outer);
    for (int y = outer.top + 2; y < outer.top + 40; y += 2) {
        for (int x = outer.right - 2; x > outer.left; x -= 2) {
            if (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) != HTMINBUTTON) continue;
            SetCursorPos(x - 3, y + 3);
            pumpFor(50);
            sendMouse(MOUSEEVENTF_LEFTDOWN);
            pumpFor(50);
            sendMouse(MOUSEEVENTF_LEFTUP);
            pumpFor(600);
            return;
        }
    }
    ADD_FAILURE() << "no minimise button";
}

bool clickTrayIcon(TrayClick click) {
    // Without a window manager's tray, Wine shows the icons in a window of its own.
    HWND tray = FindWindowW(nullptr, L"Wine System Tray");
    if (!tray || !IsWindowVisible(tray)) return false;
    RECT area;
    GetClientRect(tray, &area);
    POINT icon{GetSystemMetrics(SM_CXSMICON) / 2 + 2, (area.bottom - area.top) / 2};
    ClientToScreen(tray, &icon);
    SetCursorPos(icon.x, icon.y);
    pumpFor(100);
    if (click == TrayClick::right) {
        sendMouse(MOUSEEVENTF_RIGHTDOWN);
        sendMouse(MOUSEEVENTF_RIGHTUP);
    } else {
        sendMouse(MOUSEEVENTF_LEFTDOWN);
        sendMouse(MOUSEEVENTF_LEFTUP);
        if (click == TrayClick::double_) {
            pumpFor(60);
            sendMouse(MOUSEEVENTF_LEFTDOWN);
            sendMouse(MOUSEEVENTF_LEFTUP);
        }
    }
    pumpFor(800);
    return true;
}

OtherWindow::OtherWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = otherWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"E2eOtherWindow";
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&windowClass);
    window_ = CreateWindowW(L"E2eOtherWindow", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 420,
                            300, 200, nullptr, nullptr, windowClass.hInstance, nullptr);
    pumpFor(300);
}

OtherWindow::~OtherWindow() {
    DestroyWindow(window_);
}

int OtherWindow::hotkeysReceived() const {
    return otherWindowHotkeys;
}

void OtherWindow::takeFocus() {
    SetForegroundWindow(window_);
    SetFocus(window_);
    pumpFor(300);
}
