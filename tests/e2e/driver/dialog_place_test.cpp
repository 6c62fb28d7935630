// Where 设置 opens and how big it is at 96, 144 and 192 DPI, each on the
// screen it must fit at that scale (1366 × 768, 1920 × 1080, 2560 × 1440),
// with a taskbar along the bottom: the harness sets the screen and the work
// area (tests/e2e/CMakeLists.txt), this test the scale. Wine scales exactly
// ×1.5 and ×2. The dialog opens centred over the main window and is moved
// inside the work area where it would cross an edge.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/dialog.h"
#include "platform/win32/identifiers.h"
#include "program_test.h"
#include "screenshots.h"
#include "shell/settings_layout.h"
#include "window_reading.h"

namespace {

const wchar_t desktopKey[] = L"Control Panel\\Desktop";

// The scale the program finds at its start. This driver read its own at its
// start, so it keeps seeing the program's windows in physical pixels.
class ScreenScale {
public:
    explicit ScreenScale(DWORD dpi) {
        DWORD size = sizeof before_;
        had_ = RegGetValueW(HKEY_CURRENT_USER, desktopKey, L"LogPixels", RRF_RT_REG_DWORD, nullptr, &before_,
                            &size) == ERROR_SUCCESS;
        set(dpi);
    }
    ~ScreenScale() {
        if (had_) {
            set(before_);
        } else {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, desktopKey, L"LogPixels");
        }
    }
    ScreenScale(const ScreenScale&) = delete;
    ScreenScale& operator=(const ScreenScale&) = delete;

private:
    static void set(DWORD dpi) {
        EXPECT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, desktopKey, L"LogPixels", REG_DWORD, &dpi, sizeof dpi),
                  ERROR_SUCCESS);
    }
    DWORD before_ = 96;
    bool had_ = false;
};

int width(const RECT& r) {
    return r.right - r.left;
}
int height(const RECT& r) {
    return r.bottom - r.top;
}

bool inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string text(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

class DialogPlace : public ProgramTest {
protected:
    // The program at this scale on a screen of this size with a taskbar of
    // this height: the dialog opened over the main window centred in the work
    // area and in its corners.
    void checkAt(int dpi, int screenWidth, int screenHeight, int taskbar) {
        ScreenScale scale(static_cast<DWORD>(dpi));
        startApp();
        ASSERT_FALSE(HasFatalFailure());
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor));
        ASSERT_EQ(text(monitor.rcMonitor), text({0, 0, screenWidth, screenHeight})) << "the harness's screen";
        work = monitor.rcWork;
        ASSERT_EQ(text(work), text({0, 0, screenWidth, screenHeight - taskbar})) << "and its taskbar";
        RECT main{};
        GetWindowRect(window, &main);

        // Centred in the work area: the dialog centred over it, its client area the layout's scaled.
        const RECT centred = openOver({(width(work) - width(main)) / 2, (height(work) - height(main)) / 2});
        RECT client{};
        GetClientRect(dialog, &client);
        EXPECT_EQ(width(client), settingsDialogLayout.clientWidth * dpi / 96);
        EXPECT_EQ(height(client), settingsDialogLayout.clientHeight * dpi / 96);
        GetWindowRect(window, &main);
        EXPECT_LE(std::abs((centred.left + centred.right) - (main.left + main.right)), 1) << text(centred);
        EXPECT_LE(std::abs((centred.top + centred.bottom) - (main.top + main.bottom)), 1) << text(centred);
        takeScreenshot("settings_dialog_" + std::to_string(dpi) + "dpi", dialog);
        close();

        // In a corner: moved inside at that corner, the same size.
        const RECT atTopLeft = openOver({work.left, work.top});
        EXPECT_EQ(text(atTopLeft), text({work.left, work.top, work.left + width(centred), work.top + height(centred)}));
        close();
        const RECT atBottomRight = openOver({work.right - width(main), work.bottom - height(main)});
        EXPECT_EQ(text(atBottomRight),
                  text({work.right - width(centred), work.bottom - height(centred), work.right, work.bottom}));
        takeScreenshot("settings_dialog_" + std::to_string(dpi) + "dpi_bottom_right");
        close();
        closeApp();
    }

    // The dialog from the system menu with the main window's top-left there;
    // where it opened, checked to lie in the work area.
    RECT openOver(POINT mainAt) {
        SetWindowPos(window, nullptr, mainAt.x, mainAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        PostMessageW(window, WM_SYSCOMMAND, firstSystemMenuId, 0);
        dialog = waitForSettingsDialog(window, true);
        RECT place{};
        EXPECT_NE(dialog, nullptr) << "the settings dialog";
        if (!dialog) return place;
        GetWindowRect(dialog, &place);
        EXPECT_TRUE(inside(place, work)) << text(place) << " in " << text(work);
        return place;
    }

    void close() {
        if (!dialog) return;
        PostMessageW(dialog, WM_CLOSE, 0, 0);  // its close box: Cancel
        EXPECT_EQ(waitForSettingsDialog(window, false), nullptr);
        dialog = nullptr;
    }

    RECT work{};
    HWND dialog = nullptr;
};

// A taskbar of 48 logical pixels, as Windows 11's.
TEST_F(DialogPlace, At96DpiOn1366x768) {
    checkAt(96, 1366, 768, 48);
}

TEST_F(DialogPlace, At144DpiOn1920x1080) {
    checkAt(144, 1920, 1080, 72);
}

TEST_F(DialogPlace, At192DpiOn2560x1440) {
    checkAt(192, 2560, 1440, 96);
}

}  // namespace
