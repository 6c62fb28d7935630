/*
 * Checks the started program's main window against the controls table: each child's window class,
 * client-area rectangle, text, tab-stop style, button type and slider settings, then the Tab order
 * and what the help button does. Layout starts the program before each test and closes it after,
 * so every test sees the window as it first appears. The same table drives the first test and the
 * last; the last reads it again to show that the help box changed no control's text or slider
 * position.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "program_test.h"
#include "screenshots.h"
#include "user_input.h"
#include "window_reading.h"

namespace {

// The kind decides which class classOf expects and which extra checks the first test runs;
// groupBox, button and checkbox share one class and are told apart only by buttonType.
enum Kind { groupBox, label, slider, button, checkbox, editBox };

// One row of the table: control is looked up with controlAt, and kind picks the checks made
// against the other fields.
struct Expected {
    Control control;
    Kind kind;
    int x, y, width, height;  // in the client area, at 96 DPI
    const wchar_t* text;
    // Left at zero on every non-slider row; only slider rows read them.
    int rangeMin = 0, rangeMax = 0, position = 0;  // sliders
};

// The window's controls as a user sees them, from top to bottom.
const Expected controls[] = {
    {Control::brightnessGroup, groupBox, 6, 8, 384, 56, L"亮度整体调节 [亮度:100]"},
    {Control::darkMarker, label, 14, 24, 16, 24, L"暗"},
    {Control::brightnessSlider, slider, 30, 24, 338, 25, L"", 0, 200, 100},
    {Control::brightMarker, label, 368, 24, 16, 24, L"亮"},
    {Control::colourGroup, groupBox, 6, 72, 384, 100, L"颜色调节[R:0,G:0,B:0]"},
    {Control::redLabel, label, 14, 89, 16, 24, L"R"},
    {Control::redSlider, slider, 24, 91, 352, 25, L"", 0, 100, 50},
    {Control::greenLabel, label, 14, 114, 16, 24, L"G"},
    {Control::greenSlider, slider, 24, 115, 352, 25, L"", 0, 100, 50},
    {Control::blueLabel, label, 14, 139, 16, 24, L"B"},
    {Control::blueSlider, slider, 24, 139, 352, 25, L"", 0, 100, 50},
    {Control::modeGroup, groupBox, 6, 176, 384, 88, L"模式选择 Alt+F9正常模式 Alt+F10夜间模式 Alt+F11游戏模式"},
    {Control::normalButton, button, 14, 194, 80, 24, L"正常模式"},
    {Control::nightButton, button, 110, 194, 80, 24, L"夜间模式"},
    {Control::gameButton, button, 206, 194, 80, 24, L"游戏模式"},
    {Control::loadColourButton, button, 302, 194, 80, 24, L"载入色彩"},
    {Control::savedColourLabel, label, 16, 228, 80, 22, L"已保存的色彩："},
    {Control::savedColourBox, editBox, 104, 226, 88, 24, L"0,0,0"},
    {Control::saveColourButton, button, 206, 226, 80, 24, L"保存当前色彩"},
    {Control::clearColourButton, button, 302, 226, 80, 24, L"清除"},
    {Control::autoStartBox, checkbox, 8, 272, 120, 16, L"开机自动运行软件"},
    {Control::autoLoadBox, checkbox, 136, 272, 136, 16, L"运行后载入保存色彩"},
    {Control::helpButton, button, 302, 267, 80, 23, L"使用帮助"},
    {Control::hotkeyReceiver, label, 304, 296, 80, 24, L""},
};

// Maps a kind to the class name className must return; the empty string is reached only for a
// value outside the enum, which no row uses.
const wchar_t* classOf(Kind kind) {
    switch (kind) {
    case groupBox:
    case button:
    case checkbox: return L"Button";
    case label: return L"Static";
    case slider: return L"msctls_trackbar32";
    case editBox: return L"Edit";
    }
    return L"";
}

// Keeps only the BS_TYPEMASK bits of the style, so flags such as WS_TABSTOP don't disturb the
// comparison with BS_GROUPBOX, BS_PUSHBUTTON or BS_AUTOCHECKBOX.
LONG buttonType(HWND control) {
    return GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
}

// Counts direct children only: GW_CHILD gives the first one and GW_HWNDNEXT walks its siblings, so
// grandchildren are not counted; with no children the loop doesn't run and the result is 0.
int countChildren(HWND window) {
    int count = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ++count;
    return count;
}

class Layout : public ProgramTest {
protected:
    // The base fixture's setup runs first, so the program is started only after that preparation.
    void SetUp() override {
        ProgramTest::SetUp();
        startApp();
    }
    void TearDown() override { closeApp(); }
};

TEST_F(Layout, EveryControlHasItsKindPlaceTextAndStartingSettings) {
    // 24 is the number of rows in controls, so an extra child fails here even though every row is
    // found.
    EXPECT_EQ(countChildren(window), 24);
    EXPECT_EQ(GetMenu(window), nullptr) << "no menu bar";
    for (const Expected& e : controls) {
        // Names the row in each failure inside the loop, since the same checks run for all 24
        // rows.
        SCOPED_TRACE(nameOf(e.control).data());
        HWND child = controlAt(window, e.control);
        // ASSERT ends the test here rather than passing a null handle to the calls below.
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(GetParent(child), window);
        EXPECT_EQ(className(child), classOf(e.kind));
        // Compared with the table's client-area numbers; for example, the brightness slider's left
        // of 30 and width of 338 put its right edge at 368, where the right-hand marker label
        // starts.
        RECT r = clientRect(child);
        EXPECT_EQ(r.left, e.x);
        EXPECT_EQ(r.top, e.y);
        EXPECT_EQ(r.right - r.left, e.width);
        EXPECT_EQ(r.bottom - r.top, e.height);
        EXPECT_TRUE(IsWindowVisible(child));
        EXPECT_TRUE(IsWindowEnabled(child));
        // Slider rows carry an empty text that isn't checked.
        if (e.kind != slider) {
            EXPECT_EQ(windowText(child), e.text);
        }
        // Only labels and group boxes must lack WS_TABSTOP; every other kind must have it, which
        // is what lets the Tab test reach them.
        bool focusable = e.kind == slider || e.kind == button || e.kind == checkbox || e.kind == editBox;
        EXPECT_EQ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) != 0, focusable);
        switch (e.kind) {
        case groupBox: EXPECT_EQ(buttonType(child), BS_GROUPBOX); break;
        case button: EXPECT_EQ(buttonType(child), BS_PUSHBUTTON); break;
        case checkbox:
            EXPECT_EQ(buttonType(child), BS_AUTOCHECKBOX);
            EXPECT_EQ(SendMessageW(child, BM_GETCHECK, 0, 0), BST_UNCHECKED);
            break;
        case slider:
            EXPECT_EQ(SendMessageW(child, TBM_GETRANGEMIN, 0, 0), e.rangeMin);
            EXPECT_EQ(SendMessageW(child, TBM_GETRANGEMAX, 0, 0), e.rangeMax);
            EXPECT_EQ(SendMessageW(child, TBM_GETPOS, 0, 0), e.position);
            // The brightness slider moves 5 per page step and the colour sliders 1; all of them
            // move 1 per line step.
            EXPECT_EQ(SendMessageW(child, TBM_GETPAGESIZE, 0, 0), e.control == Control::brightnessSlider ? 5 : 1);
            EXPECT_EQ(SendMessageW(child, TBM_GETLINESIZE, 0, 0), 1);
            EXPECT_FALSE(GetWindowLongW(child, GWL_STYLE) & TBS_VERT);
            break;
        default: break;
        }
    }
    takeScreenshot("main_window");
}

TEST_F(Layout, TabVisitsTheControlsFromTopToBottomAndLeftToRight) {
    using enum Control;
    // Fourteen stops: every slider, push button, checkbox and the edit box, in the table's order;
    // labels and group boxes are left out because they have no tab stop.
    const Control order[] = {brightnessSlider, redSlider,       greenSlider,       blueSlider,   normalButton,
                             nightButton,      gameButton,      loadColourButton,  savedColourBox,
                             saveColourButton, clearColourButton, autoStartBox,    autoLoadBox,  helpButton};
    // cbSize must be set before GetGUIThreadInfo fills the structure; the focus is read from the
    // thread that owns the program's window.
    GUITHREADINFO focus{};
    focus.cbSize = sizeof focus;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &focus);
    EXPECT_EQ(focus.hwndFocus, controlAt(window, order[0])) << "the brightness slider has the focus first";
    // Starts at 1 because order[0] is checked before any key press; after i presses the focus must
    // be on order[i].
    for (size_t i = 1; i < std::size(order); ++i) {
        pressKey(VK_TAB);
        GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &focus);
        EXPECT_EQ(focus.hwndFocus, controlAt(window, order[i])) << "after " << i << " presses of Tab";
    }
    // The 14th press, one past the last stop, must bring the focus back to the first.
    pressKey(VK_TAB);
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &focus);
    EXPECT_EQ(focus.hwndFocus, controlAt(window, order[0])) << "Tab wraps around";
}

TEST_F(Layout, HelpButtonShowsTheUsageHelpAndChangesNothing) {
    // Read before the click, so the last check can show that the help box left the display's ramp
    // unchanged.
    const Ramp before = readDisplayRamp();

    clickWindow(controlAt(window, Control::helpButton));  // 使用帮助
    HWND box = waitForMessageBox(window);
    ASSERT_NE(box, nullptr) << "a message box";
    EXPECT_EQ(windowText(box), L"使用帮助");
    EXPECT_EQ(messageBoxText(box),
              L"本软件小巧，操作简单！使用方法如下：\r\n"
              L"亮度调节：直接拖动亮度整体调节以便改变屏幕亮暗值，往左边调会变暗，往右边调会变亮。\r\n"
              L"色彩调节：R(红)、G(绿)、B(蓝)分为三种颜色，三个颜色通道的变化以及它们相互之间的叠加来得到各式各样的颜色。\r\n"
              L"所以，你将它们调到不同的位置得出的色彩也会有所不同，请根据你屏幕色彩而定。");
    EXPECT_EQ(messageBoxIcon(box), IDI_INFORMATION);
    takeScreenshot("usage_help");
    // The pump gives the dismissed box 300 ms to be destroyed before IsWindow is asked.
    dismissMessageBox(box);
    pumpFor(300);
    EXPECT_FALSE(IsWindow(box));

    // Every row is read again, sliders by position and the rest by text, so any control the click
    // changed shows up here.
    for (const Expected& e : controls) {
        if (e.kind == slider) {
            EXPECT_EQ(SendMessageW(controlAt(window, e.control), TBM_GETPOS, 0, 0), e.position);
        } else {
            EXPECT_EQ(windowText(controlAt(window, e.control)), e.text) << nameOf(e.control);
        }
    }
    EXPECT_EQ(rampDistance(readDisplayRamp(), before), 0);
}

}  // namespace
