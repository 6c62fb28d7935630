// Saving, clearing and loading the saved colour, and the box that loads it at start.
#include <gtest/gtest.h>

#include <fstream>

#include "integration/settings.h"
#include "platform/settings_file.h"
#include "shell/program.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

namespace {

using enum Control;

// Each test starts from a reset fake and a freshly created main window, with the call log and
// display writes emptied, so expectations see only the test's own actions.
class SavedColour : public ::testing::Test {
protected:
    void SetUp() override { resetFake(); }

    void start(const std::string& settings = "") {
        // Only a non-empty string rewrites Save.ini. A bare start() leaves a file stored by an
        // earlier start in the same test, and the unticking test's second start relies on that.
        if (!settings.empty()) std::ofstream(fake.runDirectory + "/Save.ini", std::ios::binary) << settings;
        fakeWindowFromLayout();
        onMainWindowCreated(programState());
        fake.log.clear();
        fake.display().writes.clear();
    }

    // Reads the raw stored string under "Color values", so it checks the file rather than the
    // program's savedColour copy.
    std::string stored(const char* key) { return iniRead(settingsPath(), "Color values", key); }
    static ChannelOffsets channels() { return programState().adjustment.channels; }
    static ChannelOffsets saved() { return programState().adjustment.savedColour; }
};

// Offset is slider position minus 50, so 60, 30 and 55 give 10, -20 and 5. Before loading, the
// sliders stand at 0, 90 and 100. Loading sets one channel at a time, so each of the three ramp
// writes carries one more loaded channel.
TEST_F(SavedColour, SaveThenMoveThenLoadBringsTheColourBackInThreeWrites) {
    start();
    userMovesSlider(redSlider, 60);
    userMovesSlider(greenSlider, 30);
    userMovesSlider(blueSlider, 55);
    userClicks(saveColourButton);  // 保存当前色彩
    EXPECT_EQ(fake.texts[int(savedColourBox)], "10,-20,5");
    EXPECT_EQ(stored("R"), "10");
    EXPECT_EQ(stored("G"), "-20");
    EXPECT_EQ(stored("B"), "5");

    userMovesSlider(redSlider, 0);
    userMovesSlider(greenSlider, 90);
    userMovesSlider(blueSlider, 100);
    fake.display().writes.clear();
    userClicks(loadColourButton);  // 载入色彩

    EXPECT_EQ(fake.sliderPositions[int(redSlider)], 60);
    EXPECT_EQ(fake.sliderPositions[int(greenSlider)], 30);
    EXPECT_EQ(fake.sliderPositions[int(blueSlider)], 55);
    EXPECT_EQ(channels(), (ChannelOffsets{10, -20, 5}));
    EXPECT_EQ(fake.texts[int(colourGroup)], "颜色调节[R:10,G:-20,B:5]");
    ASSERT_EQ(fake.display().writes.size(), 3u);
    EXPECT_EQ(fake.display().writes[0], rampForOffsets(10, 40, 50)) << "red loaded, green and blue as they stood";
    EXPECT_EQ(fake.display().writes[1], rampForOffsets(10, -20, 50)) << "then green";
    EXPECT_EQ(fake.display().writes[2], rampForOffsets(10, -20, 5)) << "then blue";
}

// Night sets every channel to -15. Saving only fills the box and writes the three keys, with no
// slider move, caption or gamma write.
TEST_F(SavedColour, SavingTouchesNeitherSlidersNorDisplayNorCaptions) {
    start();
    userClicks(nightButton);  // Night
    fake.log.clear();
    userClicks(saveColourButton);
    EXPECT_EQ(loggedCalls({"setSliderPosition", "setCaption", "setDeviceGammaRamp", "setEditText", "iniWrite"}),
              (std::vector<std::string>{"setEditText(savedColourBox,-15,-15,-15)", "iniWrite(Color values,R,-15)",
                                        "iniWrite(Color values,G,-15)", "iniWrite(Color values,B,-15)"}));
    EXPECT_EQ(saved().red, -15);
}

// Clear blanks only the box. The file and savedColour keep -10,4,0, so Load still moves red to 40
// and green to 54 (50 plus the offsets) while the box stays blank.
TEST_F(SavedColour, ClearEmptiesOnlyTheTextAndLoadStillLoads) {
    start("[Color values]\r\nR=-10\r\nG=4\r\nB=0\r\n");
    userClicks(clearColourButton);  // 清除
    EXPECT_EQ(fake.texts[int(savedColourBox)], "0,0,0");
    EXPECT_EQ(stored("R"), "-10");
    EXPECT_EQ(saved().red, -10);

    userClicks(loadColourButton);
    EXPECT_EQ(fake.sliderPositions[int(redSlider)], 40);
    EXPECT_EQ(fake.sliderPositions[int(greenSlider)], 54);
    EXPECT_EQ(channels().red, -10);
    EXPECT_EQ(channels().green, 4);
    EXPECT_EQ(fake.texts[int(savedColourBox)], "0,0,0");
}

// Start shows the file's colour in the box without applying it. Saving at once writes those same
// values back, not the zero offsets of sliders never moved.
TEST_F(SavedColour, SaveRightAfterAStartThatDidNotLoadSavesTheFileColourAgain) {
    start("[Color values]\r\nR=10\r\nG=-5\r\nB=20\r\n");
    userClicks(saveColourButton);
    EXPECT_EQ(stored("R"), "10");
    EXPECT_EQ(stored("G"), "-5");
    EXPECT_EQ(stored("B"), "20");
    EXPECT_EQ(fake.texts[int(savedColourBox)], "10,-5,20");
}

// Blue at 20 is an offset of -30. The "Yes" write comes first, then the box text and the three
// colour keys.
TEST_F(SavedColour, TickingWritesYesBeforeSavingTheCurrentColour) {
    start();
    userMovesSlider(blueSlider, 20);
    fake.log.clear();
    userClicks(autoLoadBox);
    EXPECT_EQ(loggedCalls({"iniWrite", "setEditText"}),
              (std::vector<std::string>{"iniWrite(Automatic,Automatically loaded,Yes)", "setEditText(savedColourBox,0,0,-30)",
                                        "iniWrite(Color values,R,0)", "iniWrite(Color values,G,0)",
                                        "iniWrite(Color values,B,-30)"}));
    EXPECT_EQ(saved().blue, -30);
}

// The stored "Yes" ticks the box at start. Unticking keeps R=7 in the file. After the window is
// destroyed and started again, the box shows 7,8,9 but the red slider stays at 50.
TEST_F(SavedColour, UntickingWritesNoAndClearsOnlyTheText) {
    start("[Color values]\r\nR=7\r\nG=8\r\nB=9\r\n[Automatic]\r\nAutomatically loaded=Yes\r\n");
    ASSERT_TRUE(fake.checked[int(autoLoadBox)]);
    userClicks(autoLoadBox);
    EXPECT_FALSE(fake.checked[int(autoLoadBox)]);
    EXPECT_EQ(loggedCalls({"iniWrite", "setEditText"}),
              (std::vector<std::string>{"iniWrite(Automatic,Automatically loaded,No)", "setEditText(savedColourBox,0,0,0)"}));
    EXPECT_EQ(stored("R"), "7");
    onMainWindowDestroyed(programState());

    // The next start shows the stored colour again and does not load it.
    start();
    EXPECT_EQ(fake.texts[int(savedColourBox)], "7,8,9");
    EXPECT_EQ(fake.sliderPositions[int(redSlider)], 50);
    EXPECT_FALSE(fake.checked[int(autoLoadBox)]);
}

// An all-zero saved colour is still loaded: red goes from 90 back to the middle.
TEST_F(SavedColour, AllZeroColourLoadsToTheMiddle) {
    start("[Color values]\r\nR=0\r\nG=0\r\nB=0\r\n");
    userMovesSlider(redSlider, 90);
    userClicks(loadColourButton);
    EXPECT_EQ(fake.sliderPositions[int(redSlider)], 50);
    EXPECT_EQ(channels().red, 0);
    EXPECT_EQ(fake.texts[int(colourGroup)], "颜色调节[R:0,G:0,B:0]");
}

}  // namespace
