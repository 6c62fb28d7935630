// Global hotkeys, the tray, start with the system and the desktop shortcut,
// with the real program under Wine.
#include <gtest/gtest.h>

#include "platform/settings_file.h"
#include "platform/win32/identifiers.h"
#include "program_test.h"
#include "screenshots.h"
#include "user_input.h"
#include "window_reading.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace {

using enum Control;

// The program's title, used both as the name of its value under the Run key and as the desktop
// shortcut's file name.
const wchar_t title[] = L"澄晖屏幕亮度调节器v1.0";
const wchar_t runKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

class Integration : public ProgramTest {
protected:
    explicit Integration(const std::wstring& exeName = L"") : ProgramTest(exeName) {}

    // Removes any Run value under the title before each test, so a value left by an earlier test
    // cannot satisfy or spoil the start-with-the-system checks.
    void SetUp() override {
        ProgramTest::SetUp();
        RegDeleteKeyValueW(HKEY_CURRENT_USER, runKey, title);
    }

    // Restored from the tray means both visible and not minimised; IsWindowVisible alone would
    // also accept an iconic window.
    bool shown() const { return IsWindowVisible(window) && !IsIconic(window); }
};

// Alt+F10 is Night: 70 on the slider and -15 on each channel, with the ramp following, while the
// foreground stays with the other window.
TEST_F(Integration, HotkeyWorksWhileAnotherWindowHasTheFocusAndDoesNotRaiseTheWindow) {
    startApp();
    OtherWindow other;
    other.takeFocus();
    ASSERT_EQ(GetForegroundWindow(), other.handle());

    pressKeys({VK_MENU, VK_F10});
    EXPECT_EQ(sliderPosition(control(brightnessSlider)), 70);
    EXPECT_EQ(windowText(control(brightnessGroup)), L"亮度整体调节 [亮度:-30]");
    EXPECT_EQ(windowText(control(colourGroup)), L"颜色调节[R:-15,G:-15,B:-15]");
    EXPECT_LE(rampDistance(readDisplayRamp(), expectedRamp(captured, -15, -15, -15)), displayTolerance);
    EXPECT_EQ(GetForegroundWindow(), other.handle()) << "the main window stays behind";

    pressKey(VK_F9);  // without Alt: nothing
    EXPECT_EQ(sliderPosition(control(brightnessSlider)), 70);
    pressKeys({VK_MENU, VK_F9});
    EXPECT_EQ(sliderPosition(control(brightnessSlider)), 100);
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance);
    closeApp();
}

// Another window registers Alt+F9 first; the program starts without a message, the press goes to
// that window, and Alt+F10 and Alt+F11 still reach the program.
TEST_F(Integration, AHotkeyHeldByAnotherProgramStaysTheirsAndTheOthersWork) {
    OtherWindow other;
    ASSERT_TRUE(RegisterHotKey(other.handle(), 7, MOD_ALT, VK_F9)) << "another program holds Alt+F9 first";
    startApp();
    EXPECT_EQ(waitForMessageBox(window, 500), nullptr) << "no message about it";
    other.takeFocus();

    const int before = other.hotkeysReceived();
    pressKeys({VK_MENU, VK_F9});
    EXPECT_EQ(other.hotkeysReceived(), before + 1) << "the press is theirs";
    EXPECT_EQ(sliderPosition(control(brightnessSlider)), 100);
    // Exactly zero, not within a step: the program never wrote the ramp, so it is still the
    // captured one.
    EXPECT_EQ(rampDistance(readDisplayRamp(), captured), 0);

    pressKeys({VK_MENU, VK_F10});
    EXPECT_EQ(sliderPosition(control(brightnessSlider)), 70);
    pressKeys({VK_MENU, VK_F11});
    EXPECT_EQ(sliderPosition(control(brightnessSlider)), 150);
    UnregisterHotKey(other.handle(), 7);
    closeApp();
}

TEST_F(Integration, HotkeyWorksWhileTheWindowIsHiddenInTheTray) {
    startApp();
    clickMinimiseButton(window);
    ASSERT_FALSE(IsWindowVisible(window));
    OtherWindow other;
    other.takeFocus();
    // Taken after hiding, so the Game check below compares with what the display showed just
    // before the hotkey.
    const Ramp before = readDisplayRamp();

    pressKeys({VK_MENU, VK_F11});
    EXPECT_EQ(sliderPosition(control(brightnessSlider)), 150);
    EXPECT_EQ(windowText(control(colourGroup)), L"颜色调节[R:25,G:25,B:25]");
    EXPECT_FALSE(IsWindowVisible(window)) << "the window stays hidden";
    // Game lifts the black level, which Wine refuses: the display keeps its ramp.
    EXPECT_LE(rampDistance(readDisplayRamp(), before), displayTolerance);

    pressKeys({VK_MENU, VK_F10});
    EXPECT_EQ(sliderPosition(control(brightnessSlider)), 70);
    EXPECT_LE(rampDistance(readDisplayRamp(), expectedRamp(captured, -15, -15, -15)), displayTolerance);
    EXPECT_FALSE(IsWindowVisible(window));
    closeApp();
}

TEST_F(Integration, MinimisingHidesToTheTrayAndTheTrayBringsTheWindowBack) {
    startApp();
    EXPECT_TRUE(trayIconPresent(window)) << "the icon is put at start-up beside the shown window";

    clickMinimiseButton(window);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(trayIconPresent(window));

    ASSERT_TRUE(clickTrayIcon(TrayClick::double_)) << "Wine's tray shows the icon";  // kind 2
    EXPECT_TRUE(shown()) << "back in the normal state";
    EXPECT_FALSE(trayIconPresent(window));

    clickMinimiseButton(window);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(trayIconPresent(window));

    ASSERT_TRUE(clickTrayIcon(TrayClick::left));  // kind 1, once no second click follows
    ASSERT_NE(waitForPopupMenu(), nullptr);
    pressKey(VK_ESCAPE);  // dismissed without a choice
    pumpFor(300);
    // A shorter wait, since the menu should be gone; nullptr means none appeared within 500 ms.
    EXPECT_EQ(waitForPopupMenu(500), nullptr);
    EXPECT_FALSE(IsWindowVisible(window));

    ASSERT_TRUE(clickTrayIcon(TrayClick::right));  // kind 3: the menu "显示" / "退出"
    HWND menu = waitForPopupMenu();
    ASSERT_NE(menu, nullptr);
    takeScreenshot("tray_menu");
    // One step down selects the menu's first item.
    pressKey(VK_DOWN);
    pressKey(VK_RETURN);  // 显示
    pumpFor(300);
    EXPECT_TRUE(shown());
    EXPECT_FALSE(trayIconPresent(window));
    closeApp();
}

TEST_F(Integration, TheIconComesBackWhenTheTaskbarRestarts) {
    startApp();
    ASSERT_TRUE(trayIconPresent(window));
    // A restarting shell forgets every icon, then announces itself.
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = trayIconId;
    // Deleting the icon with the window and id the program used leaves the tray as a restarted
    // shell would; the registered TaskbarCreated message is then posted to the window.
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    PostMessageW(window, taskbarCreated, 0, 0);
    // Polls for up to five seconds, handling messages, until the program has added its icon again.
    const ULONGLONG backBy = GetTickCount64() + 5000;
    while (!trayIconPresent(window) && GetTickCount64() < backBy) pumpFor(50);
    EXPECT_TRUE(trayIconPresent(window));

    clickMinimiseButton(window);
    ASSERT_TRUE(clickTrayIcon(TrayClick::double_));
    // Once the window is shown again its icon is gone, so the later TaskbarCreated must not add
    // one.
    ASSERT_FALSE(trayIconPresent(window));
    PostMessageW(window, taskbarCreated, 0, 0);  // no icon to put back now
    pumpFor(500);
    EXPECT_FALSE(trayIconPresent(window));
    closeApp();
}

TEST_F(Integration, ExitFromTheTrayWhileHiddenClosesAsTheCloseButtonDoes) {
    startApp();
    clickWindow(control(nightButton));   // Night
    clickWindow(control(autoLoadBox));  // load the colour at the next start
    // Night has to be on the display before exiting, so the ramp check after exit shows it being
    // undone.
    ASSERT_LE(rampDistance(readDisplayRamp(), expectedRamp(captured, -15, -15, -15)), displayTolerance);
    clickMinimiseButton(window);
    ASSERT_FALSE(IsWindowVisible(window));

    ASSERT_TRUE(clickTrayIcon(TrayClick::right));
    ASSERT_NE(waitForPopupMenu(), nullptr);
    // Two steps down select the second item.
    pressKey(VK_DOWN);
    pressKey(VK_DOWN);
    pressKey(VK_RETURN);  // 退出
    // Exit code 0, the captured ramp back on the display, the auto-load choice kept and
    // start-with-the-system stored as No.
    EXPECT_EQ(app.waitForExit(), 0u);
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance);
    EXPECT_EQ(iniRead(settingsFilePath(app), "Automatic", "Automatically loaded"), "Yes");
    EXPECT_EQ(iniRead(settingsFilePath(app), "Automatic", "Automatic operation"), "No");
}

// Reads the Run value for the title as a string of at most 1024 characters; size is in bytes. Any
// failure, including no value, gives the text (none).
std::wstring runValue() {
    wchar_t value[1024] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, runKey, title, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return L"(none)";
    return value;
}

// The executable under a name other than the title, with a space in its path.
class IntegrationRenamed : public Integration {
protected:
    // The space in this name is why the expected Run value below wraps the path in quotes.
    IntegrationRenamed() : Integration(L"brightness tool.exe") {}
};

TEST_F(IntegrationRenamed, StartWithTheSystemRegistersTheRunningExecutableQuoted) {
    startApp();
    clickWindow(control(autoStartBox));
    HWND box = waitForMessageBox(window);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(windowText(box), L"开机自动运行");
    EXPECT_EQ(messageBoxText(box), L"设置成功，下次开机自动运行本软件");
    EXPECT_EQ(messageBoxIcon(box), IDI_INFORMATION);
    // The settings file has no value yet while the message box is up; it is written only after
    // dismissal.
    EXPECT_EQ(iniRead(settingsFilePath(app), "Automatic", "Automatic operation"), "") << "written once dismissed";
    dismissMessageBox(box);
    EXPECT_EQ(iniRead(settingsFilePath(app), "Automatic", "Automatic operation"), "Yes");
    EXPECT_TRUE(ticked(autoStartBox));

    const std::wstring quoted = L"\"" + app.exePath() + L"\"";
    EXPECT_EQ(runValue(), quoted);
    DWORD exitCode = 0;
    // Checks the value through reg query too; the expected text is the type REG_SZ, four spaces,
    // then the quoted path.
    std::string listed = runAndCapture(std::wstring(L"reg query HKCU\\") + runKey + L" /v " + title, exitCode);
    EXPECT_EQ(exitCode, 0u) << listed;
    EXPECT_NE(listed.find("REG_SZ    " + narrowPath(quoted)), std::string::npos) << listed;

    clickWindow(control(autoStartBox));  // clear: removed at once, no message
    EXPECT_EQ(waitForMessageBox(window, 1500), nullptr);
    EXPECT_EQ(runValue(), L"(none)");
    // reg query exits with a non-zero code when the value is missing.
    runAndCapture(std::wstring(L"reg query HKCU\\") + runKey + L" /v " + title, exitCode);
    EXPECT_NE(exitCode, 0u) << "reg query finds no value";
    EXPECT_EQ(iniRead(settingsFilePath(app), "Automatic", "Automatic operation"), "Yes") << "until the close";
    closeApp();
    EXPECT_EQ(iniRead(settingsFilePath(app), "Automatic", "Automatic operation"), "No");
}

// Desktop folder path, or an empty string if SHGetKnownFolderPath fails; the buffer is freed
// either way, which CoTaskMemFree accepts for nullptr.
std::wstring desktopFolder() {
    PWSTR path = nullptr;
    std::wstring desktop;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &path))) desktop = path;
    CoTaskMemFree(path);
    return desktop;
}

TEST_F(IntegrationRenamed, EveryStartMakesTheDesktopShortcutToTheRunningExecutable) {
    const std::wstring link = desktopFolder() + L"\\" + title + L".lnk";
    // Deleted first, so a file found after one start and close was made by that start.
    DeleteFileW(link.c_str());
    startApp();
    closeApp();
    ASSERT_NE(GetFileAttributesW(link.c_str()), INVALID_FILE_ATTRIBUTES) << "the shortcut is on the desktop";

    // COM is set up on this thread for the shell link object and torn down after the inner block,
    // whose interfaces are released before CoUninitialize.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        IShellLinkW* shellLink = nullptr;
        ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                               reinterpret_cast<void**>(&shellLink))));
        IPersistFile* file = nullptr;
        shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
        ASSERT_TRUE(SUCCEEDED(file->Load(link.c_str(), STGM_READ)));
        wchar_t target[MAX_PATH] = {}, description[INFOTIPSIZE] = {};
        shellLink->GetPath(target, MAX_PATH, nullptr, 0);
        shellLink->GetDescription(description, INFOTIPSIZE);
        // Compared ordinally, ignoring case, over the whole of both strings (-1 lengths).
        EXPECT_EQ(CompareStringOrdinal(target, -1, app.exePath().c_str(), -1, TRUE), CSTR_EQUAL)
            << narrowPath(target);
        EXPECT_STREQ(description, L"点击直接启动澄晖屏幕亮度调节器，如不用可删除");
        file->Release();
        shellLink->Release();
    }
    CoUninitialize();

    DeleteFileW(link.c_str());  // the user deletes it; the next start makes it again
    // A second session under the same renamed executable, closed with the close button, must make
    // the shortcut again.
    AppSession again(L"brightness tool.exe");
    again.start();
    again.clickCloseButton();
    EXPECT_EQ(again.waitForExit(), 0u);
    EXPECT_NE(GetFileAttributesW(link.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
