/*
 * Drives the real program from a test as a user would, through its own process and windows.
 * AppSession makes an empty folder per test, copies the executable there, starts it and finds its
 * visible main window by class and process id, so construction must come before start() and
 * start() before any window use. The helpers then click and type through SendInput, read controls
 * through window messages, compare gamma ramps and read or write the copy's Save.ini. ProgramTest
 * ties this together: SetUp puts a known ramp on the display, startApp starts the program and
 * brings it forward, and closeApp closes it and checks exit code 0 and the restored ramp. Every
 * wait runs pumpFor, so the driver's own windows keep handling messages.
 */
#include "app_session.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// findMainWindow matches only top-level windows of this class, so other windows in the program's
// process are ignored.
const wchar_t mainWindowClass[] = L"ChenghuiScreenBrightnessWindow";

// Widens one char to one wchar_t, so only ASCII text comes through unchanged; used for test and
// screenshot names.
std::wstring widenAscii(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// Removes a folder and everything under it, depth first. No result is checked, so a folder that
// does not exist is simply left alone.
void deleteTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = entry.cFileName;
            // Every listing holds these two entries, and recursing into them would walk the folder
            // itself or its parent.
            if (name == L"." || name == L"..") continue;
            std::wstring path = folder + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                deleteTree(path);
            } else {
                // DeleteFileW fails on a read-only file, so the attribute is cleared first.
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(folder.c_str());
}

// Passed through EnumWindows' LPARAM: the process to match goes in, the matching window comes out.
struct WindowSearch {
    DWORD processId;
    HWND found;
};

// Returning FALSE stops EnumWindows at the first matching window, so found holds only one window.
BOOL CALLBACK findMainWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (owner == search->processId && wcscmp(className, mainWindowClass) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// Empty when the variable is unset, empty, or 1024 characters or longer (the call then returns the
// size it needs), so callers cannot tell these cases apart.
std::wstring environmentValue(const wchar_t* name) {
    wchar_t value[1024] = {};
    DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

// GetDC(nullptr) is the whole screen. A failed read marks the test failed but still returns the
// ramp.
Ramp readDisplayRamp() {
    Ramp ramp{};
    HDC screen = GetDC(nullptr);
    EXPECT_TRUE(GetDeviceGammaRamp(screen, ramp.data()));
    ReleaseDC(nullptr, screen);
    return ramp;
}

bool writeDisplayRamp(const Ramp& ramp) {
    // SetDeviceGammaRamp takes a non-const pointer, so it is given a copy.
    Ramp copy = ramp;
    HDC screen = GetDC(nullptr);
    bool written = SetDeviceGammaRamp(screen, copy.data()) != FALSE;
    ReleaseDC(nullptr, screen);
    return written;
}

Ramp gammaCurve(double gamma) {
    Ramp ramp{};
    for (int i = 0; i < 768; ++i)
        ramp[i] = static_cast<std::uint16_t>(65535.0 * std::pow((i % 256) / 255.0, gamma) + 0.5);
    return ramp;
}

// Largest absolute entry difference, 0 for equal ramps; callers compare it with displayTolerance.
int rampDistance(const Ramp& a, const Ramp& b) {
    int largest = 0;
    for (int i = 0; i < 768; ++i) largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

// The signed difference keeps the loop right across the GetTickCount wrap at 2^32. The loop body
// runs at least once, even for 0 ms.
void pumpFor(DWORD milliseconds) {
    DWORD end = GetTickCount() + milliseconds;
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

// The folder lies under E2E_WORK_DIR, or under the temp folder's e2e when that is unset, and is
// named Suite.Test. It is deleted and recreated, so each run starts without a leftover Save.ini. A
// gtest test must be running, since test info is read without a check.
AppSession::AppSession(const std::wstring& exeName) : exeName_(exeName) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::wstring workRoot = environmentValue(L"E2E_WORK_DIR");
    if (workRoot.empty()) {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        workRoot = std::wstring(temp) + L"e2e";
    }
    CreateDirectoryW(workRoot.c_str(), nullptr);
    folder_ = workRoot + L"\\" + widenAscii(test->test_suite_name()) + L"." + widenAscii(test->name());
    // Starts past the root's separator, so only the test-name part changes; "Inst/Suite.Case/0"
    // becomes "Inst_Suite.Case_0".
    for (std::size_t i = workRoot.size() + 1; i < folder_.size(); ++i)
        if (folder_[i] == L'/') folder_[i] = L'_';  // parameterised tests have slashes in their names
    deleteTree(folder_);
    CreateDirectoryW(folder_.c_str(), nullptr);
    std::wstring source = environmentValue(L"E2E_APP_EXE");
    // These are non-fatal checks: construction goes on after a failure, which the test then
    // reports.
    EXPECT_FALSE(source.empty()) << "E2E_APP_EXE names the program under test";
    // FALSE lets the copy overwrite an existing file of that name.
    EXPECT_TRUE(CopyFileW(source.c_str(), exePath().c_str(), FALSE)) << "copy of the program";
}

// 99 is the exit code given to a forced end. The 5 s wait lets the process finish ending before
// its handles are closed.
AppSession::~AppSession() {
    if (process_.hProcess) {
        if (running()) {
            TerminateProcess(process_.hProcess, 99);
            WaitForSingleObject(process_.hProcess, 5000);
        }
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
}

// With no name given, the source's file name is kept. The substring starts at the last separator
// and includes it, so "C:\build\app.exe" gives folder_ + "\app.exe".
std::wstring AppSession::exePath() const {
    if (!exeName_.empty()) return folder_ + L"\\" + exeName_;
    std::wstring source = environmentValue(L"E2E_APP_EXE");
    return folder_ + source.substr(source.find_last_of(L"\\/"));
}

// The path is quoted so spaces survive parsing, and CreateProcessW may write into the command
// line, so a mutable buffer is passed. The working directory is the scenario folder.
void AppSession::start() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + exePath() + L"\"";
    ASSERT_TRUE(CreateProcessW(exePath().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               folder_.c_str(), &startup, &process_))
        << "start the program, error " << GetLastError();
    // Waits up to 15 s for first idle, then polls up to 20 s. A matching window that is not yet
    // visible is reset, so the loop goes on until it shows.
    WaitForInputIdle(process_.hProcess, 15000);
    DWORD deadline = GetTickCount() + 20000;
    WindowSearch search{process_.dwProcessId, nullptr};
    while (!search.found && static_cast<LONG>(deadline - GetTickCount()) > 0) {
        EnumWindows(findMainWindow, reinterpret_cast<LPARAM>(&search));
        if (!search.found || !IsWindowVisible(search.found)) {
            search.found = nullptr;
            pumpFor(50);
        }
    }
    window_ = search.found;
    // ASSERT only returns from start(), so callers must check HasFailure themselves, as startApp
    // does.
    ASSERT_NE(window_, nullptr) << "the main window did not appear";
    // The second idle wait and the pump give the window time to finish its first layout and
    // painting before the test acts.
    WaitForInputIdle(process_.hProcess, 5000);
    pumpFor(200);
}

// A zero-timeout wait: WAIT_TIMEOUT means the process has not ended. Before start() the null
// handle gives false.
bool AppSession::running() const {
    return process_.hProcess && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

// Posted rather than sent, so the driver does not block on the program's close handling;
// waitForExit observes the outcome.
void AppSession::clickCloseButton() {
    PostMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Pumps while waiting. For a live process GetExitCodeProcess gives STILL_ACTIVE, so a timeout
// needs no separate case; the preset value covers a failing call.
DWORD AppSession::waitForExit(DWORD milliseconds) {
    DWORD end = GetTickCount() + milliseconds;
    while (running() && static_cast<LONG>(end - GetTickCount()) > 0) pumpFor(50);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

// Does nothing unless E2E_SCREENSHOT_DIR_UNIX is set. The Unix path goes to import, and the same
// path under Wine's Z: drive, with backslashes, is used for the Windows file calls.
void takeScreenshot(const std::string& name) {
    std::wstring folder = environmentValue(L"E2E_SCREENSHOT_DIR_UNIX");
    if (folder.empty()) return;
    pumpFor(700);  // let every window finish painting
    std::wstring unixPath = folder + L"/" + widenAscii(name) + L".png";
    std::wstring windowsPath = L"Z:" + unixPath;
    for (wchar_t& c : windowsPath)
        if (c == L'/') c = L'\\';
    // Removes an older picture, so the size check cannot take a stale file as finished.
    DeleteFileW(windowsPath.c_str());
    // ImageMagick's import is a Unix program; Wine starts it like any other, but
    // does not wait for it, so the picture is ready once its file stops growing.
    std::wstring command = L"/usr/bin/import -window root \"" + unixPath + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // If import cannot be started, no screenshot is taken and the test goes on.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    // Polls up to 100 times at 100 ms (about 10 s) and stops once a non-zero size repeats. For
    // example, sizes 0, 40000, 81920, 81920 end at the fourth poll.
    LONGLONG lastSize = -1;
    for (int waited = 0; waited < 100; ++waited) {
        pumpFor(100);
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(windowsPath.c_str(), GetFileExInfoStandard, &data)) continue;
        LONGLONG size = (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        if (size > 0 && size == lastSize) return;
        lastSize = size;
    }
}

// Layout index 0 is id 100, index 3 is id 103.
HWND controlAt(HWND mainWindow, int layoutIndex) {
    return GetDlgItem(mainWindow, firstControlId + layoutIndex);
}

std::wstring windowText(HWND window) {
    wchar_t text[1024] = {};
    // WM_GETTEXT crosses processes; GetWindowText would not for controls.
    SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

std::wstring className(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

// Maps from screen coordinates (nullptr) into the root window's client area; the RECT is handled
// as two POINTs.
RECT clientRect(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetAncestor(control, GA_ROOT), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

namespace {

// Only button flags, with no move, so the event acts at the cursor's current position.
void sendMouse(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

}  // namespace

// Pauses between down and up let the program's thread see two separate events.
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

// Presses every key in order, then releases them in reverse, all in one SendInput so no other
// input comes between them. {VK_CONTROL, 'S'} gives Ctrl down, S down, S up, Ctrl up.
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

namespace {

struct BoxSearch {
    HWND owner;
    HWND found;
};

// #32770 is the dialog class used by message boxes; only a visible box owned by the given window
// matches.
BOOL CALLBACK findBox(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<BoxSearch*>(parameter);
    if (className(window) == L"#32770" && GetWindow(window, GW_OWNER) == search->owner && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Icon handles do not cross processes, so an icon is told by its pixels: those
// on the screen against a standard icon drawn on the same background.
std::vector<COLORREF> screenPixels(const RECT& area) {
    // Row by row, left to right: the same order as iconPixels, so the two vectors can be compared
    // entry by entry.
    std::vector<COLORREF> pixels;
    HDC screen = GetDC(nullptr);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) pixels.push_back(GetPixel(screen, x, y));
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Fills a memory bitmap with the background colour and draws the icon at the default icon size, so
// transparent parts take that colour as they do on screen.
std::vector<COLORREF> iconPixels(HICON icon, int width, int height, COLORREF background) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(background);
    RECT all{0, 0, width, height};
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    DrawIconEx(memory, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(memory, x, y));
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

}  // namespace

// Polls every 50 ms, pumping between passes, until a matching box shows or the time runs out.
HWND waitForMessageBox(HWND owner, DWORD milliseconds) {
    BoxSearch search{owner, nullptr};
    DWORD end = GetTickCount() + milliseconds;
    while (!search.found && static_cast<LONG>(end - GetTickCount()) > 0) {
        EnumWindows(findBox, reinterpret_cast<LPARAM>(&search));
        if (!search.found) pumpFor(50);
    }
    return search.found;
}

std::wstring messageBoxText(HWND box) {
    return windowText(GetDlgItem(box, 0xFFFF));  // the message's static control
}

// Takes the last Static child with SS_ICON style and reads a square of SM_CXICON pixels from its
// top-left corner. Each standard icon is drawn on the colour of that square's first pixel, and the
// first one whose pixels match exactly is returned.
const wchar_t* messageBoxIcon(HWND box) {
    HWND iconControl = nullptr;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (className(child) == L"Static" && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            iconControl = child;
    }
    if (!iconControl || !IsWindowVisible(iconControl)) return nullptr;
    int size = GetSystemMetrics(SM_CXICON);
    RECT area;
    GetWindowRect(iconControl, &area);
    // Cut to the icon's square size, so both vectors have size × size entries.
    area.right = area.left + size;
    area.bottom = area.top + size;
    std::vector<COLORREF> shown = screenPixels(area);
    for (const wchar_t* standard : {IDI_INFORMATION, IDI_ERROR, IDI_WARNING, IDI_QUESTION}) {
        if (iconPixels(LoadIconW(nullptr, standard), size, size, shown[0]) == shown) return standard;
    }
    return nullptr;
}

// Prefers OK and falls back to Cancel; if neither is found, clickWindow(nullptr) clicks wherever
// the pointer is.
void dismissMessageBox(HWND box) {
    HWND ok = GetDlgItem(box, IDOK);
    if (!ok) ok = GetDlgItem(box, IDCANCEL);
    clickWindow(ok);
}

// The control writes the RECT through the pointer in its own process, so a buffer is allocated
// there, its address is sent, and the result is read back. Returns an empty RECT when the process
// cannot be opened or the allocation fails.
RECT remoteRect(HWND control, UINT message) {
    RECT rect{};
    DWORD processId = 0;
    GetWindowThreadProcessId(control, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (!process) return rect;
    void* remote = VirtualAllocEx(process, nullptr, sizeof rect, MEM_COMMIT, PAGE_READWRITE);
    if (remote) {
        SendMessageW(control, message, 0, reinterpret_cast<LPARAM>(remote));
        ReadProcessMemory(process, remote, &rect, sizeof rect, nullptr);
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return rect;
}

// TBM_GETPOS returns its value directly, so no remote buffer is needed.
int sliderPosition(HWND trackbar) {
    return static_cast<int>(SendMessageW(trackbar, TBM_GETPOS, 0, 0));
}

namespace {

// Absolute coordinates run from 0 to 65535 across the primary screen. On a 1024-pixel-wide screen,
// x = 1023 gives 65535 and x = 512 gives 32800.
void moveMouseTo(int x, int y) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

}  // namespace

// The thumb rectangle is mapped from trackbar client to screen coordinates. The drag presses at
// its centre and moves in 12 steps at a fixed height, so the trackbar sees positions in between.
// From x = 100 to 340, step 1 reaches 120, step 6 reaches 220 and step 12 reaches 340.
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

// Any strongly red pixel returns red at once, so red text with dark edge pixels still counts as
// red. Otherwise any dark pixel gives black, and none gives none.
TextColour textColourOnScreen(HWND label) {
    RECT area;
    GetWindowRect(label, &area);
    bool dark = false;
    for (COLORREF pixel : screenPixels(area)) {
        int r = GetRValue(pixel), g = GetGValue(pixel), b = GetBValue(pixel);
        if (r > 160 && g < 90 && b < 90) return TextColour::red;
        if (r < 90 && g < 90 && b < 90) dark = true;
    }
    return dark ? TextColour::black : TextColour::none;
}

// Offsets are percentages. Captured 40000 with offset −25 gives 40000 × 75 / 100 = 30000. With
// offset +10, the distance left to 65535 (25535) scaled by 90 % is 22981.5, rounded up to 22982,
// giving 42553.
int expectedEntry(int captured, int offset) {
    if (offset == 0) return captured;
    if (offset < 0) return captured * (100 + offset) / 100;
    return 65535 - ((65535 - captured) * (100 - offset) + 99) / 100;
}

// i / 256 picks the channel's offset: entries 0–255 use red, 256–511 green and 512–767 blue.
Ramp expectedRamp(const Ramp& captured, int red, int green, int blue) {
    Ramp ramp{};
    const int offsets[3] = {red, green, blue};
    for (int i = 0; i < 768; ++i) ramp[i] = static_cast<std::uint16_t>(expectedEntry(captured[i], offsets[i / 256]));
    return ramp;
}

// Each wchar_t keeps only its low byte.
std::string narrowPath(const std::wstring& path) {
    std::string narrow;
    for (wchar_t c : path) narrow += static_cast<char>(c);
    return narrow;
}

std::string settingsFilePath(const AppSession& app) {
    return narrowPath(app.folder()) + "\\Save.ini";
}

// Binary mode writes the bytes unchanged, with no newline translation. The temporary stream
// closes, and so flushes, at the end of the statement.
void writeSettingsFile(const AppSession& app, const std::string& bytes) {
    std::ofstream(settingsFilePath(app), std::ios::binary) << bytes;
}

// Reads the whole file as raw bytes; a missing file gives an empty string.
std::string readSettingsFile(const AppSession& app) {
    std::ifstream in(settingsFilePath(app), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Scans the top 40 pixels in 2-pixel steps, from the right edge inward. The first HTMINBUTTON hit
// lies at the button's top-right, so the click goes 3 pixels inside it.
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

namespace {
constexpr UINT trayIconId = 1;  // the program's one tray icon
}  // namespace

// No uFlags are set, so NIM_MODIFY changes nothing; it succeeds only when the shell holds an icon
// for this window and id.
bool trayIconPresent(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = trayIconId;
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

namespace {
// #32768 is the popup menu class. The window found is written into the HWND that the LPARAM points
// to.
BOOL CALLBACK findMenu(HWND window, LPARAM parameter) {
    if (className(window) == L"#32768" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(parameter) = window;
        return FALSE;
    }
    return TRUE;
}

// One counter for every OtherWindow in the driver; it is never reset, so hotkeysReceived counts
// across instances.
int otherWindowHotkeys = 0;

LRESULT CALLBACK otherWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HOTKEY) ++otherWindowHotkeys;
    return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

HWND waitForPopupMenu(DWORD milliseconds) {
    HWND menu = nullptr;
    DWORD end = GetTickCount() + milliseconds;
    while (!menu && static_cast<LONG>(end - GetTickCount()) > 0) {
        EnumWindows(findMenu, reinterpret_cast<LPARAM>(&menu));
        if (!menu) pumpFor(50);
    }
    return menu;
}

// After the first instance, RegisterClassW fails because the class already exists, and
// CreateWindowW then uses the registered class.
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

// Pumping afterwards lets the activation and focus messages be handled before the test goes on.
void OtherWindow::takeFocus() {
    SetForegroundWindow(window_);
    SetFocus(window_);
    pumpFor(300);
}

// exitCode stays −1 when the pipe or the process cannot be made. The read end is made
// non-inheritable, so the child holds only the write end.
std::string runAndCapture(const std::wstring& commandLine, DWORD& exitCode) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    exitCode = static_cast<DWORD>(-1);
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return {};
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    std::wstring command = commandLine;
    bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                  nullptr, &startup, &process);
    // The driver must drop its own write end; otherwise ReadFile would never see end-of-file after
    // the child exits.
    CloseHandle(writeEnd);
    std::string output;
    if (started) {
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0) output.append(buffer, read);
        WaitForSingleObject(process.hProcess, 15000);
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(readEnd);
    return output;
}

// Returns false when Wine's tray window is absent or hidden. The click goes half a small icon plus
// 2 pixels from its left edge, vertically centred. A double click sends a second click 60 ms after
// the first.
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

// Gamma 1/0.8 (1.25) makes the display's ramp clearly not the identity. The ramp is read back,
// after any X server rounding, and closeApp compares against that copy.
void ProgramTest::SetUp() {
    ASSERT_TRUE(writeDisplayRamp(gammaCurve(1 / 0.8)));
    captured = readDisplayRamp();
}

// Catches an ASSERT failure inside start(), which only returned from that call.
void ProgramTest::startApp() {
    app.start();
    ASSERT_FALSE(HasFailure());
    window = app.window();
    SetForegroundWindow(window);
    pumpFor(300);
}

// The close must give exit code 0 and a ramp within displayTolerance (257) of the captured one.
void ProgramTest::closeApp() {
    app.clickCloseButton();
    EXPECT_EQ(app.waitForExit(), 0u);
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance) << "the captured ramp is back";
}

bool ProgramTest::ticked(int layoutIndex) const {
    return SendMessageW(control(layoutIndex), BM_GETCHECK, 0, 0) == BST_CHECKED;
}
