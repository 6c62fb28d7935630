// Where the settings dialog opens and how big it is: centred over the main
// window, moved inside the work area of the main window's monitor, and small
// enough for the work area of a small screen at its usual scale; its underlined
// letters, each once.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/window_placement.h"
#include "shell/settings_layout.h"

namespace {

struct Placement {
    const char* name;
    ScreenRect over;  // the main window
    int width, height;
    ScreenRect workArea;
    ScreenRect expected;
};

void PrintTo(const Placement& placement, std::ostream* out) {
    *out << placement.name;
}

class WindowPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(WindowPlacement, IsCentredOverTheWindowAndInsideTheWorkArea) {
    const Placement& p = GetParam();
    EXPECT_EQ(placeOverWithin(p.over, p.width, p.height, p.workArea), p.expected);
}

// A 1920 × 1080 screen with a taskbar of 40 at the bottom, and a 1024 × 768
// one with its own taskbar beside it, left of it (negative coordinates) or
// right of it.
constexpr ScreenRect wide{0, 0, 1920, 1040};
constexpr ScreenRect smallOnTheLeft{-1024, 0, 0, 728};
constexpr ScreenRect smallOnTheRight{1920, 312, 2944, 1040};

INSTANTIATE_TEST_SUITE_P(, WindowPlacement, ::testing::Values(
    Placement{"Centred", {600, 300, 1000, 600}, 200, 100, wide, {700, 400, 900, 500}},
    Placement{"CentredOverAnOddDifference", {600, 300, 1001, 601}, 200, 100, wide, {700, 400, 900, 500}},
    Placement{"CrossingTheLeftEdge", {50, 300, 450, 600}, 760, 100, wide, {0, 400, 760, 500}},
    Placement{"CrossingTheTopEdge", {600, 10, 1000, 210}, 200, 400, wide, {700, 0, 900, 400}},
    Placement{"CrossingTheRightEdge", {1700, 300, 1900, 600}, 400, 100, wide, {1520, 400, 1920, 500}},
    Placement{"CrossingTheBottomEdge", {600, 900, 1000, 1030}, 200, 400, wide, {700, 640, 900, 1040}},
    Placement{"InTheBottomRightCorner", {1800, 1000, 2100, 1200}, 756, 406, wide, {1164, 634, 1920, 1040}},
    Placement{"AsLargeAsTheWorkArea", {600, 300, 1000, 600}, 1920, 1040, wide, wide},
    Placement{"WiderThanTheWorkArea", {-900, 200, -500, 500}, 1131, 594, smallOnTheLeft, {-1024, 53, 107, 647}},
    Placement{"LargerThanTheWorkArea", {-900, 200, -500, 500}, 1506, 790, smallOnTheLeft, {-1024, 0, 482, 790}},
    Placement{"OnTheSecondMonitor", {2700, 900, 3100, 1100}, 756, 406, smallOnTheRight, {2188, 634, 2944, 1040}},
    Placement{"OnTheSecondMonitorOverItsTopLeft", {1900, 300, 2100, 400}, 756, 406, smallOnTheRight,
              {1920, 312, 2676, 718}}),
    [](const auto& info) { return std::string(info.param.name); });

// The dialog at 96 DPI (its logical size) with its caption and frame fits the
// smallest work area it must, in logical pixels: 1366 × 768 at 100 %, 1920 ×
// 1080 at 150 % and 2560 × 1440 at 200 %, each less a taskbar of 48 (Windows
// 11's; Windows 10's is 40). A control added later cannot push it off them
// unnoticed.
TEST(SettingsDialogLayout, FitsTheWorkAreaOfSmallScreensAtTheirScale) {
    struct Screen {
        int width, height, percent;
    };
    constexpr Screen screens[] = {{1366, 768, 100}, {1920, 1080, 150}, {2560, 1440, 200}};
    constexpr int taskbar = 48;
    // More than Windows adds at 96 DPI: a caption of 23 to 31 and a dialog's
    // frame of 3 to 8 on each side.
    constexpr int caption = 32, frame = 8;
    for (const Screen& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + " at " +
                     std::to_string(screen.percent) + "%");
        const int workWidth = screen.width * 100 / screen.percent;
        const int workHeight = screen.height * 100 / screen.percent - taskbar;
        EXPECT_LE(settingsDialogLayout.clientWidth + 2 * frame, workWidth);
        EXPECT_LE(settingsDialogLayout.clientHeight + caption + 2 * frame, workHeight);
    }
}

// The size above is the dialog's only if every control lies inside it (a
// choice box's height is its open list's, which may reach beyond).
TEST(SettingsDialogLayout, EveryControlLiesInsideTheClientArea) {
    constexpr int closedChoiceHeight = 24;
    for (const DialogControlLayout& row : settingsDialogLayout.controls) {
        SCOPED_TRACE("control " + std::to_string(indexOf(row.control)));
        const bool choice = row.kind == DialogControlKind::choiceBox || row.kind == DialogControlKind::listChoice;
        EXPECT_GE(row.x, 0);
        EXPECT_GE(row.y, 0);
        EXPECT_LE(row.x + row.width, settingsDialogLayout.clientWidth);
        EXPECT_LE(row.y + (choice ? closedChoiceHeight : row.height), settingsDialogLayout.clientHeight);
    }
}

// Alt with an underlined letter reaches one control: no letter twice, and a
// label's letter goes to the field right after it in the table (the Tab order).
TEST(SettingsDialogLayout, NoLetterIsUnderlinedTwiceAndALabelsLetterReachesItsField) {
    std::set<char> underlined;
    const auto& rows = settingsDialogLayout.controls;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string text = rows[i].text;
        const std::size_t mark = text.find('&');
        if (mark == std::string::npos || mark + 1 >= text.size()) continue;
        SCOPED_TRACE(text);
        EXPECT_TRUE(underlined.insert(text[mark + 1]).second) << "the letter is underlined twice";
        if (rows[i].kind != DialogControlKind::label) continue;
        ASSERT_LT(i + 1, rows.size());
        const DialogControlKind next = rows[i + 1].kind;
        EXPECT_TRUE(next == DialogControlKind::editBox || next == DialogControlKind::choiceBox ||
                    next == DialogControlKind::listChoice || next == DialogControlKind::slider ||
                    next == DialogControlKind::keyBox)
            << "a field follows the label";
    }
    EXPECT_TRUE(underlined.count('I')) << "识别(&I)";
}

}  // namespace
