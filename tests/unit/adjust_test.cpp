// The brightness slider, the presets and the colour sliders, against the fake
// window: what each user action leaves on the sliders, in the state, in the
// captions and markers, and on the display.
#include <gtest/gtest.h>

#include <algorithm>

#include "controller/adjustment.h"
#include "engine/displays.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

namespace {

using enum Control;

// One user action: slide moves the given slider to position, while click presses the given button
// and leaves position at zero.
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
    // The brightness slider runs from 0 to 200. The cases expect the stored offset to be the
    // position minus 100 and each channel offset to be that offset halved toward zero, so position
    // 71 gives -29 and -14 while the colour sliders show 35.
    int brightnessPosition;
    // The colour sliders run from 0 to 100, and after a colour slide the channel is the position
    // minus 50, e.g. 100 gives 50 and 0 gives -50.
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

// This caption carries 100 although the colour cases keep the brightness offset at 0, so those
// cases expect the brightness caption left as it was when the fake window was set up.
const char* const formBrightness = "亮度整体调节 [亮度:100]";
const char* const formColour = "颜色调节[R:0,G:0,B:0]";
// NormalAfterNightLeavesTheColourCaption expects this caption to stay after Normal, since that
// click rewrites only the brightness caption.
const char* const nightColour = "颜色调节[R:-15,G:-15,B:-15]";

// After an odd brightness, the colour sliders (71 halved to 35) and the channels (-29 halved
// toward zero to -14) differ by one, so moving red to 36 and back to 35 stores 35 minus 50, which
// is -15, while green and blue keep -14. An end marker turns red on reaching its end. It stays red
// when the next slide reaches or passes the middle, but goes out when the slide stops short of the
// middle or when a preset is clicked.
const Adjustment adjustments[] = {
    {"SliderAtDarkEnd", {slide(brightnessSlider, 0)}, 0, {0, 0, 0}, -100, {-50, -50, -50},
     "亮度整体调节 [亮度:-100]", formColour, red, black, {"brightnessGroup"}},
    {"SliderAtBrightEnd", {slide(brightnessSlider, 200)}, 200, {100, 100, 100}, 100, {50, 50, 50},
     "亮度整体调节 [亮度:100]", formColour, black, red, {"brightnessGroup"}},
    {"OneAfterTheDarkEndPutsTheMarkerOut", {slide(brightnessSlider, 0), slide(brightnessSlider, 1)}, 1, {0, 0, 0}, -99,
     {-49, -49, -49}, "亮度整体调节 [亮度:-99]", formColour, black, black, {"brightnessGroup"}},
    {"OddPositionBelowTheMiddle", {slide(brightnessSlider, 71)}, 71, {35, 35, 35}, -29, {-14, -14, -14},
     "亮度整体调节 [亮度:-29]", formColour, black, black, {"brightnessGroup"}},
    {"OddPositionAboveTheMiddle", {slide(brightnessSlider, 151)}, 151, {75, 75, 75}, 51, {25, 25, 25},
     "亮度整体调节 [亮度:51]", formColour, black, black, {"brightnessGroup"}},
    {"DarkEndStraightToTheMiddleKeepsItsMarker", {slide(brightnessSlider, 0), slide(brightnessSlider, 100)}, 100, {50, 50, 50},
     0, {0, 0, 0}, "亮度整体调节 [亮度:0]", formColour, red, black, {"brightnessGroup"}},
    {"DarkEndStraightAboveTheMiddleKeepsItsMarker", {slide(brightnessSlider, 0), slide(brightnessSlider, 150)}, 150,
     {75, 75, 75}, 50, {25, 25, 25}, "亮度整体调节 [亮度:50]", formColour, red, black, {"brightnessGroup"}},
    {"BetweenTheMiddleAndTheBrightEndPutsItsMarkerOut", {slide(brightnessSlider, 200), slide(brightnessSlider, 150)}, 150,
     {75, 75, 75}, 50, {25, 25, 25}, "亮度整体调节 [亮度:50]", formColour, black, black, {"brightnessGroup"}},
    {"BrightEndStraightToTheMiddleKeepsItsMarker", {slide(brightnessSlider, 200), slide(brightnessSlider, 100)}, 100,
     {50, 50, 50}, 0, {0, 0, 0}, "亮度整体调节 [亮度:0]", formColour, black, red, {"brightnessGroup"}},
    {"BrightEndStraightBelowTheMiddleKeepsItsMarker", {slide(brightnessSlider, 200), slide(brightnessSlider, 40)}, 40,
     {20, 20, 20}, -60, {-30, -30, -30}, "亮度整体调节 [亮度:-60]", formColour, black, red, {"brightnessGroup"}},
    {"Night", {click(nightButton)}, 70, {35, 35, 35}, -30, {-15, -15, -15}, "亮度整体调节 [亮度:-30]", nightColour,
     black, black, {"brightnessGroup", "colourGroup"}},
    {"Game", {click(gameButton)}, 150, {75, 75, 75}, 50, {25, 25, 25}, "亮度整体调节 [亮度:50]",
     "颜色调节[R:25,G:25,B:25]", black, black, {"brightnessGroup", "colourGroup"}},
    {"NormalAfterNightLeavesTheColourCaption", {click(nightButton), click(normalButton)}, 100, {50, 50, 50}, 0, {0, 0, 0},
     "亮度整体调节 [亮度:0]", nightColour, black, black, {"brightnessGroup"}},
    {"GameAfterTheDarkEndPutsBothMarkersOut", {slide(brightnessSlider, 0), click(gameButton)}, 150, {75, 75, 75}, 50,
     {25, 25, 25}, "亮度整体调节 [亮度:50]", "颜色调节[R:25,G:25,B:25]", black, black, {"brightnessGroup", "colourGroup"}},
    {"NightAfterTheBrightEndPutsBothMarkersOut", {slide(brightnessSlider, 200), click(nightButton)}, 70, {35, 35, 35}, -30,
     {-15, -15, -15}, "亮度整体调节 [亮度:-30]", nightColour, black, black, {"brightnessGroup", "colourGroup"}},
    {"SamePresetTwice", {click(nightButton), click(nightButton)}, 70, {35, 35, 35}, -30, {-15, -15, -15},
     "亮度整体调节 [亮度:-30]", nightColour, black, black, {"brightnessGroup", "colourGroup"}},
    {"RedToTheTopFromTheStart", {slide(redSlider, 100)}, 100, {100, 50, 50}, 0, {50, 0, 0}, formBrightness,
     "颜色调节[R:50,G:0,B:0]", black, black, {"colourGroup"}},
    {"BlueToTheBottom", {slide(blueSlider, 0)}, 100, {50, 50, 0}, 0, {0, 0, -50}, formBrightness,
     "颜色调节[R:0,G:0,B:-50]", black, black, {"colourGroup"}},
    {"BackToTheMiddleKeepsTheOtherChannels", {slide(redSlider, 80), slide(blueSlider, 10), slide(redSlider, 50)}, 100,
     {50, 50, 10}, 0, {0, 0, -40}, formBrightness, "颜色调节[R:0,G:0,B:-40]", black, black, {"colourGroup"}},
    {"GreenAfterNight", {click(nightButton), slide(greenSlider, 60)}, 70, {35, 60, 35}, -30, {-15, 10, -15},
     "亮度整体调节 [亮度:-30]", "颜色调节[R:-15,G:10,B:-15]", black, black, {"colourGroup"}},
    {"RedUpAndBackAfterAnOddBrightness", {slide(brightnessSlider, 71), slide(redSlider, 36), slide(redSlider, 35)}, 71,
     {35, 35, 35}, -29, {-15, -14, -14}, "亮度整体调节 [亮度:-29]", "颜色调节[R:-15,G:-14,B:-14]", black,
     black, {"colourGroup"}},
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
        // Fills the three 256-entry channels with a falling curve, from 60000 down to 9000 (60000
        // - 200 * 255), before captureDisplays runs, so the display starts from a ramp of its own
        // rather than zeros.
        for (int i = 0; i < 768; ++i) fake.display().ramp[i] = static_cast<std::uint16_t>(60000 - 200 * (i % 256));
        fakeWindowFromLayout();
        captureDisplays(programState().displays);
    }
};

TEST_P(Adjusting, LeavesSlidersStateCaptionsMarkersAndDisplayInStep) {
    const Adjustment& a = GetParam();
    perform(a.steps);

    EXPECT_EQ(fake.sliderPositions[int(brightnessSlider)], a.brightnessPosition);
    EXPECT_EQ(fake.sliderPositions[int(redSlider)], a.colourSliders[0]);
    EXPECT_EQ(fake.sliderPositions[int(greenSlider)], a.colourSliders[1]);
    EXPECT_EQ(fake.sliderPositions[int(blueSlider)], a.colourSliders[2]);
    const AdjustmentState& state = programState().adjustment;
    EXPECT_EQ(state.brightnessOffset, a.brightness);
    EXPECT_EQ(state.channels.red, a.channels[0]);
    EXPECT_EQ(state.channels.green, a.channels[1]);
    EXPECT_EQ(state.channels.blue, a.channels[2]);
    EXPECT_EQ(fake.texts[int(brightnessGroup)], a.brightnessCaption);
    EXPECT_EQ(fake.texts[int(colourGroup)], a.colourCaption);
    // The saved-colour box stays "0,0,0" in every case, so no adjustment step may write it.
    EXPECT_EQ(fake.texts[int(savedColourBox)], "0,0,0");
    EXPECT_EQ(fake.textColors[int(darkMarker)], a.darkMarker);
    EXPECT_EQ(fake.textColors[int(brightMarker)], a.brightMarker);

    // The last step wrote the display once, with the offsets it stored.
    std::vector<std::string> calls = loggedCallNames();
    // Exactly one ramp write is expected from the last step, so a step that wrote the display
    // twice, or not at all, fails even if the final ramp is right.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "setDeviceGammaRamp"), 1);
    // Built from the case's channel offsets, e.g. {-15, 10, -15} for GreenAfterNight, so both the
    // last write and the display's current ramp must match the offsets stored in the state.
    const GammaRamp expected = rampForOffsets(a.channels[0], a.channels[1], a.channels[2]);
    // Stops the test before writes.back() could be called on an empty vector.
    ASSERT_FALSE(fake.display().writes.empty());
    EXPECT_EQ(fake.display().writes.back(), expected);
    EXPECT_EQ(fake.display().ramp, expected);
}

TEST_P(Adjusting, LastStepRewritesOnlyItsOwnTexts) {
    const Adjustment& a = GetParam();
    perform(a.steps);
    std::vector<std::string> written;
    for (const std::string& call : loggedCalls({"setCaption", "setEditText"}))
        written.push_back(call.substr(call.find('(') + 1, call.find(',') - call.find('(') - 1));
    // The whole vectors are compared, so an extra or repeated text write, or a changed order,
    // fails the case.
    EXPECT_EQ(written, a.captionsOfLastStep);
}

// The name lambda turns each case's name into the test name, so the names in the table must be
// unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, Adjusting, ::testing::ValuesIn(adjustments),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs without the falling curve the fixture writes, and expects a preset clicked twice to write
// the display both times with identical ramps rather than skip the second write.
TEST(AdjustingPresets, TheSamePresetTwiceWritesTheSameRampTwice) {
    resetFake();
    fakeWindowFromLayout();
    captureDisplays(programState().displays);
    userClicks(gameButton);
    userClicks(gameButton);
    // Guards the indexing into writes below.
    ASSERT_EQ(fake.display().writes.size(), 2u);
    EXPECT_EQ(fake.display().writes[0], fake.display().writes[1]);
}

}  // namespace
