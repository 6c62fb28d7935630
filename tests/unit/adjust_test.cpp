// The brightness slider, the presets and the colour sliders, against the fake
// window: what each user action leaves on the sliders, in the state, in the
// captions and markers, and on the display.
#include <gtest/gtest.h>

#include <algorithm>

#include "controller/adjustment.h"
#include "engine/ramp.h"
#include "tests/fake/fake.h"

namespace {

using enum Control;

struct Step {
    enum { slide, click } action;
    Control control;
    int position = 0;
};

Step slide(Control slider, int position) {
    return {Step::slide, slider, position};
}
Step click(Control button) {
    return {Step::click, button};
}

struct Adjustment {
    const char* name;
    std::vector<Step> steps;
    int brightnessSlider;
    int colourSliders[3];
    int brightness;
    int channels[3];  // the state and the offsets of the last ramp written
    const char* brightnessCaption;
    const char* colourCaption;
    Colorref darkMarker, brightMarker;
    std::vector<std::string> captionsOfLastStep;  // in the order written
};

void PrintTo(const Adjustment& a, std::ostream* out) {
    *out << a.name;
}

const char* const formBrightness = "亮度整体调节 [亮度:100]";
const char* const formColour = "颜色调节[R:0,G:0,B:0]";
const char* const nightColour = "颜色调节[R:-15,G:-15,B:-15]";

const Adjustment adjustments[] = {
    {"SliderAtDarkEnd", {slide(滑块条1, 0)}, 0, {0, 0, 0}, -100, {-50, -50, -50},
     "亮度整体调节 [亮度:-100]", formColour, red, black, {"分组框1"}},
    {"SliderAtBrightEnd", {slide(滑块条1, 200)}, 200, {100, 100, 100}, 100, {50, 50, 50},
     "亮度整体调节 [亮度:100]", formColour, black, red, {"分组框1"}},
    {"OneAfterTheDarkEndPutsTheMarkerOut", {slide(滑块条1, 0), slide(滑块条1, 1)}, 1, {0, 0, 0}, -99,
     {-49, -49, -49}, "亮度整体调节 [亮度:-99]", formColour, black, black, {"分组框1"}},
    {"OddPositionBelowTheMiddle", {slide(滑块条1, 71)}, 71, {35, 35, 35}, -29, {-14, -14, -14},
     "亮度整体调节 [亮度:-29]", formColour, black, black, {"分组框1"}},
    {"OddPositionAboveTheMiddle", {slide(滑块条1, 151)}, 151, {75, 75, 75}, 51, {25, 25, 25},
     "亮度整体调节 [亮度:51]", formColour, black, black, {"分组框1"}},
    {"DarkEndStraightToTheMiddleKeepsItsMarker", {slide(滑块条1, 0), slide(滑块条1, 100)}, 100, {50, 50, 50},
     0, {0, 0, 0}, "亮度整体调节 [亮度:0]", formColour, red, black, {"分组框1"}},
    {"DarkEndStraightAboveTheMiddleKeepsItsMarker", {slide(滑块条1, 0), slide(滑块条1, 150)}, 150,
     {75, 75, 75}, 50, {25, 25, 25}, "亮度整体调节 [亮度:50]", formColour, red, black, {"分组框1"}},
    {"BetweenTheMiddleAndTheBrightEndPutsItsMarkerOut", {slide(滑块条1, 200), slide(滑块条1, 150)}, 150,
     {75, 75, 75}, 50, {25, 25, 25}, "亮度整体调节 [亮度:50]", formColour, black, black, {"分组框1"}},
    {"BrightEndStraightToTheMiddleKeepsItsMarker", {slide(滑块条1, 200), slide(滑块条1, 100)}, 100,
     {50, 50, 50}, 0, {0, 0, 0}, "亮度整体调节 [亮度:0]", formColour, black, red, {"分组框1"}},
    {"BrightEndStraightBelowTheMiddleKeepsItsMarker", {slide(滑块条1, 200), slide(滑块条1, 40)}, 40,
     {20, 20, 20}, -60, {-30, -30, -30}, "亮度整体调节 [亮度:-60]", formColour, black, red, {"分组框1"}},
    {"Night", {click(按钮2)}, 70, {35, 35, 35}, -30, {-15, -15, -15}, "亮度整体调节 [亮度:-30]", nightColour,
     black, black, {"分组框1", "分组框2"}},
    {"Game", {click(按钮3)}, 150, {75, 75, 75}, 50, {25, 25, 25}, "亮度整体调节 [亮度:50]",
     "颜色调节[R:25,G:25,B:25]", black, black, {"分组框1", "分组框2"}},
    {"NormalAfterNightLeavesTheColourCaption", {click(按钮2), click(按钮1)}, 100, {50, 50, 50}, 0, {0, 0, 0},
     "亮度整体调节 [亮度:0]", nightColour, black, black, {"分组框1"}},
    {"GameAfterTheDarkEndPutsBothMarkersOut", {slide(滑块条1, 0), click(按钮3)}, 150, {75, 75, 75}, 50,
     {25, 25, 25}, "亮度整体调节 [亮度:50]", "颜色调节[R:25,G:25,B:25]", black, black, {"分组框1", "分组框2"}},
    {"NightAfterTheBrightEndPutsBothMarkersOut", {slide(滑块条1, 200), click(按钮2)}, 70, {35, 35, 35}, -30,
     {-15, -15, -15}, "亮度整体调节 [亮度:-30]", nightColour, black, black, {"分组框1", "分组框2"}},
    {"SamePresetTwice", {click(按钮2), click(按钮2)}, 70, {35, 35, 35}, -30, {-15, -15, -15},
     "亮度整体调节 [亮度:-30]", nightColour, black, black, {"分组框1", "分组框2"}},
    {"RedToTheTopFromTheStart", {slide(滑块条2, 100)}, 100, {100, 50, 50}, 0, {50, 0, 0}, formBrightness,
     "颜色调节[R:50,G:0,B:0]", black, black, {"分组框2"}},
    {"BlueToTheBottom", {slide(滑块条4, 0)}, 100, {50, 50, 0}, 0, {0, 0, -50}, formBrightness,
     "颜色调节[R:0,G:0,B:-50]", black, black, {"分组框2"}},
    {"BackToTheMiddleKeepsTheOtherChannels", {slide(滑块条2, 80), slide(滑块条4, 10), slide(滑块条2, 50)}, 100,
     {50, 50, 10}, 0, {0, 0, -40}, formBrightness, "颜色调节[R:0,G:0,B:-40]", black, black, {"分组框2"}},
    {"GreenAfterNight", {click(按钮2), slide(滑块条3, 60)}, 70, {35, 60, 35}, -30, {-15, 10, -15},
     "亮度整体调节 [亮度:-30]", "颜色调节[R:-15,G:10,B:-15]", black, black, {"分组框2"}},
    {"RedUpAndBackAfterAnOddBrightness", {slide(滑块条1, 71), slide(滑块条2, 36), slide(滑块条2, 35)}, 71,
     {35, 35, 35}, -29, {-15, -14, -14}, "亮度整体调节 [亮度:-29]", "颜色调节[R:-15,G:-14,B:-14]", black,
     black, {"分组框2"}},
};

// Runs the steps as the user does them; the log keeps only the last step's calls.
void perform(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        fake.log.clear();
        if (step.action == Step::slide) {
            userMovesSlider(step.control, step.position);
        } else {
            userClicks(step.control);
        }
    }
}

class Adjusting : public ::testing::TestWithParam<Adjustment> {
protected:
    void SetUp() override {
        resetFake();
        brightnessOffset = redOffset = greenOffset = blueOffset = 0;
        for (int i = 0; i < 768; ++i) fake.displayRamp[i] = static_cast<std::uint16_t>(60000 - 200 * (i % 256));
        fakeWindowFromLayout();
        allocateRampTables();
        captureDisplayRamp();
    }
};

TEST_P(Adjusting, LeavesSlidersStateCaptionsMarkersAndDisplayInStep) {
    const Adjustment& a = GetParam();
    perform(a.steps);

    EXPECT_EQ(fake.sliderPositions[int(滑块条1)], a.brightnessSlider);
    EXPECT_EQ(fake.sliderPositions[int(滑块条2)], a.colourSliders[0]);
    EXPECT_EQ(fake.sliderPositions[int(滑块条3)], a.colourSliders[1]);
    EXPECT_EQ(fake.sliderPositions[int(滑块条4)], a.colourSliders[2]);
    EXPECT_EQ(brightnessOffset, a.brightness);
    EXPECT_EQ(redOffset, a.channels[0]);
    EXPECT_EQ(greenOffset, a.channels[1]);
    EXPECT_EQ(blueOffset, a.channels[2]);
    EXPECT_EQ(fake.texts[int(分组框1)], a.brightnessCaption);
    EXPECT_EQ(fake.texts[int(分组框2)], a.colourCaption);
    EXPECT_EQ(fake.texts[int(编辑框1)], "0,0,0");
    EXPECT_EQ(fake.textColors[int(标签1)], a.darkMarker);
    EXPECT_EQ(fake.textColors[int(标签2)], a.brightMarker);

    // The last step wrote the display once, with the offsets it stored.
    std::vector<std::string> calls = loggedCallNames();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "setDeviceGammaRamp"), 1);
    const std::vector<std::uint16_t> expected = rampForOffsets(a.channels[0], a.channels[1], a.channels[2]);
    ASSERT_FALSE(fake.rampWrites.empty());
    EXPECT_EQ(fake.rampWrites.back(), expected);
    EXPECT_EQ(fake.displayRamp, expected);
}

TEST_P(Adjusting, LastStepRewritesOnlyItsOwnTexts) {
    const Adjustment& a = GetParam();
    perform(a.steps);
    std::vector<std::string> written;
    for (const std::string& call : loggedCalls({"setCaption", "setEditText"}))
        written.push_back(call.substr(call.find('(') + 1, call.find(',') - call.find('(') - 1));
    EXPECT_EQ(written, a.captionsOfLastStep);
}

INSTANTIATE_TEST_SUITE_P(, Adjusting, ::testing::ValuesIn(adjustments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdjustingPresets, TheSamePresetTwiceWritesTheSameRampTwice) {
    resetFake();
    fakeWindowFromLayout();
    allocateRampTables();
    captureDisplayRamp();
    userClicks(按钮3);
    userClicks(按钮3);
    ASSERT_EQ(fake.rampWrites.size(), 2u);
    EXPECT_EQ(fake.rampWrites[0], fake.rampWrites[1]);
}

}  // namespace
