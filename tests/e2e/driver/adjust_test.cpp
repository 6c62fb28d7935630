// The brightness slider, the presets and the colour sliders driven with real
// keys and mouse moves; the display's ramp, captions and markers observed.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "program_test.h"
#include "screenshots.h"
#include "user_input.h"
#include "window_reading.h"

namespace {

using enum Control;

class Adjust : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        shown = captured;
        startApp();
    }

    void TearDown() override { closeApp(); }

    // The display after an adjustment to these offsets. Wine refuses ramps with a
    // lifted black level (any positive offset) and keeps the one it had; real
    // Windows takes them, and their values are checked in the unit tests.
    void expectDisplayFor(int red, int green, int blue) {
        if (red <= 0 && green <= 0 && blue <= 0) shown = expectedRamp(captured, red, green, blue);
        EXPECT_LE(rampDistance(readDisplayRamp(), shown), displayTolerance)
            << "display for offsets " << red << "," << green << "," << blue;
    }

    // A drag passes through positions on its way; when it ends on a lifted ramp,
    // which Wine refuses, the display holds whichever passing ramp it took last.
    enum class Display { checked, notChecked };

    void expectBrightnessState(int position, Display display = Display::checked) {
        EXPECT_EQ(sliderPosition(control(brightnessSlider)), position);
        for (Control slider : {redSlider, greenSlider, blueSlider}) EXPECT_EQ(sliderPosition(control(slider)), position / 2);
        EXPECT_EQ(windowText(control(brightnessGroup)), L"亮度整体调节 [亮度:" + std::to_wstring(position - 100) + L"]");
        int channel = (position - 100) / 2;
        if (display == Display::checked) expectDisplayFor(channel, channel, channel);
    }

    void expectMarkers(TextColour dark, TextColour bright) {
        EXPECT_EQ(textColourOnScreen(control(darkMarker)), dark) << "the dark marker 暗";
        EXPECT_EQ(textColourOnScreen(control(brightMarker)), bright) << "the bright marker 亮";
    }

    Ramp shown{};  // what the display should hold now
};

using enum TextColour;

TEST_F(Adjust, BrightnessSliderByKeyboard) {
    struct KeyStep {
        WORD key;
        int position;
        TextColour dark, bright;
    };
    const KeyStep steps[] = {
        {VK_HOME, 0, red, black},     {VK_RIGHT, 1, black, black},  {VK_NEXT, 6, black, black},
        {VK_HOME, 0, red, black},     {VK_END, 200, red, red},      // a jump from 0 past the middle keeps 暗 red
        {VK_PRIOR, 195, red, black},  {VK_LEFT, 194, red, black},   {VK_HOME, 0, red, black},
        {VK_RIGHT, 1, black, black},
    };
    for (const KeyStep& step : steps) {
        SCOPED_TRACE(step.position);
        pressKey(step.key);
        expectBrightnessState(step.position);
        expectMarkers(step.dark, step.bright);
        EXPECT_EQ(windowText(control(colourGroup)), L"颜色调节[R:0,G:0,B:0]") << "the slider leaves the colour caption";
    }
}

TEST_F(Adjust, AClickOnAThumbThatMovesNothingChangesNothing) {
    for (int i = 0; i < 6; ++i) pressKey(VK_PRIOR);
    pressKey(VK_RIGHT);
    expectBrightnessState(71);  // colour sliders at 35, channel offsets -14
    const Ramp before = readDisplayRamp();

    // Windows reports the end of this "drag" although the thumb stayed put; a
    // red change would make the offset -15 and rewrite the colour caption.
    RECT thumb = remoteRect(control(redSlider), TBM_GETTHUMBRECT);
    MapWindowPoints(control(redSlider), nullptr, reinterpret_cast<POINT*>(&thumb), 2);
    SetCursorPos((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
    clickWindow(nullptr);
    EXPECT_EQ(sliderPosition(control(redSlider)), 35);
    EXPECT_EQ(windowText(control(colourGroup)), L"颜色调节[R:0,G:0,B:0]");
    EXPECT_EQ(rampDistance(readDisplayRamp(), before), 0);

    pressKey(VK_RIGHT);  // the red slider has the focus now: a real change
    EXPECT_EQ(windowText(control(colourGroup)), L"颜色调节[R:-14,G:-14,B:-14]");
}

TEST_F(Adjust, BrightnessSliderByMouseDrag) {
    RECT track;
    GetWindowRect(control(brightnessSlider), &track);

    dragThumb(control(brightnessSlider), track.left - 40);  // past the dark end
    expectBrightnessState(0);
    expectMarkers(red, black);
    takeScreenshot("dragged_to_dark_end");

    dragThumb(control(brightnessSlider), (track.left + track.right) / 2 - 60);
    int position = sliderPosition(control(brightnessSlider));
    EXPECT_GT(position, 0);
    EXPECT_LT(position, 100);
    expectBrightnessState(position);
    expectMarkers(black, black);

    dragThumb(control(brightnessSlider), track.right + 40);  // past the bright end
    expectBrightnessState(200, Display::notChecked);
    expectMarkers(black, red);
}

TEST_F(Adjust, PresetButtons) {
    dragThumb(control(brightnessSlider), 0);
    expectMarkers(red, black);

    clickWindow(control(nightButton));  // 夜间模式
    expectBrightnessState(70);
    expectMarkers(black, black);
    EXPECT_EQ(windowText(control(colourGroup)), L"颜色调节[R:-15,G:-15,B:-15]");

    clickWindow(control(gameButton));  // 游戏模式
    expectBrightnessState(150);
    expectMarkers(black, black);
    EXPECT_EQ(windowText(control(colourGroup)), L"颜色调节[R:25,G:25,B:25]");

    clickWindow(control(normalButton));  // 正常模式
    expectBrightnessState(100);
    expectMarkers(black, black);
    EXPECT_EQ(windowText(control(colourGroup)), L"颜色调节[R:25,G:25,B:25]") << "Normal leaves the colour caption";
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance);
}

TEST_F(Adjust, ColourSliders) {
    pressKey(VK_TAB);
    pressKey(VK_TAB);  // from the brightness slider to the green one
    for (int i = 0; i < 10; ++i) pressKey(VK_LEFT);
    EXPECT_EQ(sliderPosition(control(greenSlider)), 40);
    EXPECT_EQ(windowText(control(colourGroup)), L"颜色调节[R:0,G:-10,B:0]");
    expectDisplayFor(0, -10, 0);

    RECT track;
    GetWindowRect(control(redSlider), &track);
    dragThumb(control(redSlider), track.left - 40);
    EXPECT_EQ(sliderPosition(control(redSlider)), 0);
    EXPECT_EQ(windowText(control(colourGroup)), L"颜色调节[R:-50,G:-10,B:0]");
    expectDisplayFor(-50, -10, 0);

    pressKey(VK_TAB);  // the drag gave the red slider the focus; on to the green one
    pressKey(VK_END);
    EXPECT_EQ(sliderPosition(control(greenSlider)), 100);
    EXPECT_EQ(windowText(control(colourGroup)), L"颜色调节[R:-50,G:50,B:0]");
    expectDisplayFor(-50, 50, 0);

    EXPECT_EQ(sliderPosition(control(brightnessSlider)), 100) << "colour sliders leave the brightness alone";
    EXPECT_EQ(windowText(control(brightnessGroup)), L"亮度整体调节 [亮度:100]");
    expectMarkers(black, black);
}

}  // namespace
