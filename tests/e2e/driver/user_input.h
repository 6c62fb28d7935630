#pragma once
// What a user does with mouse and keyboard, delivered as the devices deliver it.
#include <windows.h>

#include <initializer_list>

// A left click in the middle of a window (nullptr: where the pointer is).
void clickWindow(HWND window);
// A button pressed the way BM_CLICK presses it: the program's own click
// handling, without depending on the pointer. For scenarios about something else.
void pressButton(HWND button);
// Keys to whatever has the focus.
void pressKey(WORD virtualKey);
void pressKeys(std::initializer_list<WORD> chord);
// Drags a trackbar's thumb with the mouse to the given screen x, in small moves.
void dragThumb(HWND trackbar, int screenX);
// The minimise button of a window, clicked.
void clickMinimiseButton(HWND window);

// The icon in Wine's own system tray window, clicked as a user clicks it.
enum class TrayClick { left, double_, right };
bool clickTrayIcon(TrayClick click);

// A window of the driver's own that takes the foreground, as another program would.
class OtherWindow {
public:
    OtherWindow();
    ~OtherWindow();
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;
    HWND handle() const { return window_; }
    void takeFocus();
    int hotkeysReceived() const;  // WM_HOTKEY messages it has had

private:
    HWND window_ = nullptr;
};
