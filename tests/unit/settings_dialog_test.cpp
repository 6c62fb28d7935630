// The settings dialog and the [Schedule] section of Save.ini: opened from the
// system menu, filled, checked, stored, left alone by Cancel; the keys' round
// trip and damaged values reading as off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "command_line/record.h"
#include "integration/schedule_settings.h"
#include "integration/settings.h"
#include "overlay/extra_dimming.h"
#include "platform/settings_file.h"
#include "platform/system.h"
#include "schedule/scheduler.h"
#include "shell/event_queue.h"
#include "shell/layout.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

namespace {

using enum DialogControl;

std::string settingsFileText() {
    std::ifstream in(fake.runDirectory + "/Save.ini", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SettingsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        resetFake();
        setLocalTime({2024, 6, 10, 12, 0, 0});
        loadMainWindow(mainWindowLayout, raiseEvent);
    }
    static void open() { userChoosesSystemMenuItem(SystemMenuItem::settings); }
    static std::string text(DialogControl control) { return fake.dialog.texts[indexOf(control)]; }
};

TEST_F(SettingsDialog, OpensFromTheSystemMenuFilledWithTheSettingsInForce) {
    EXPECT_EQ(fake.systemMenuItems, (std::vector<std::string>{"设置(&T)…", "暂停一小时(&P)"}));
    writeStoredSchedule({"Yes", "sunset", "07:15", "45.8038", "126.535", "30", "", "2700"});
    programState().schedule.settings = scheduleFromStored(readStoredSchedule());

    open();
    ASSERT_TRUE(fake.dialog.shown);
    EXPECT_TRUE(fake.dialog.checked[indexOf(scheduleEnabledBox)]);
    EXPECT_EQ(text(nightStartsBox), "日落");
    EXPECT_EQ(text(normalReturnsBox), "07:15");
    EXPECT_EQ(text(latitudeBox), "45.8038");
    EXPECT_EQ(text(longitudeBox), "126.535");
    EXPECT_EQ(text(fadeMinutesBox), "30");
    EXPECT_EQ(text(nightTemperatureBox), "2700");
    EXPECT_EQ(text(faultText), "");
    EXPECT_EQ(fake.dialog.focus, scheduleEnabledBox);

    open();  // a second choice while it shows opens no second dialog
    EXPECT_EQ(fake.dialog.opened, 1);
}

TEST_F(SettingsDialog, OkStoresTheKeysAndPutsTheScheduleInForce) {
    const std::string before = settingsFileText();
    open();
    userClicksInDialog(scheduleEnabledBox);
    userTypesInDialog(nightStartsBox, "日落");
    userTypesInDialog(normalReturnsBox, " 6:30 ");
    userTypesInDialog(latitudeBox, "39.9042");
    userTypesInDialog(longitudeBox, "116.4074");
    userTypesInDialog(fadeMinutesBox, "45");
    EXPECT_EQ(text(nightTemperatureBox), "6500") << "no warming unless asked";
    userTypesInDialog(nightTemperatureBox, " 3400");
    EXPECT_EQ(text(nightBacklightBox), "") << "the backlights left alone unless asked";
    userTypesInDialog(nightBacklightBox, "30 ");
    userClicksInDialog(okButton);

    EXPECT_FALSE(fake.dialog.shown);
    const StoredSchedule stored = readStoredSchedule();
    EXPECT_EQ(stored.enabled, "Yes");
    EXPECT_EQ(stored.nightStarts, "sunset");
    EXPECT_EQ(stored.normalReturns, "06:30");
    EXPECT_EQ(stored.latitude, "39.9042");
    EXPECT_EQ(stored.longitude, "116.4074");
    EXPECT_EQ(stored.fadeMinutes, "45");
    EXPECT_EQ(stored.nightTemperature, "3400");
    EXPECT_EQ(stored.nightBacklight, "30");
    EXPECT_TRUE(programState().schedule.settings.enabled);
    EXPECT_EQ(fake.timers.count(boundaryTimer), 1u);
    EXPECT_EQ(before, "") << "the test starts without a file";
    EXPECT_TRUE(fake.messageBoxes.empty());
}

TEST_F(SettingsDialog, StoringTheScheduleLeavesEveryOtherKeyAsItWas) {
    const std::string existing =
        "[Color values]\r\nR=-10\r\nG=-20\r\nB=-5\r\n[Automatic]\r\nAutomatic operation=No\r\nAutomatically loaded=Yes\r\n";
    std::ofstream(fake.runDirectory + "/Save.ini", std::ios::binary) << existing;
    open();
    userClicksInDialog(scheduleEnabledBox);
    userClicksInDialog(okButton);

    const std::string after = settingsFileText();
    EXPECT_EQ(after.substr(0, existing.size()), existing);
    EXPECT_NE(after.find("[Schedule]"), std::string::npos);
    EXPECT_EQ(readSetting("Color values", "G"), "-20");
}

struct Fault {
    const char* name;
    DialogControl box;
    const char* typed;
    DialogControl focused;
    const char* fieldName;
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

class SettingsFault : public SettingsDialog, public ::testing::WithParamInterface<Fault> {};

TEST_P(SettingsFault, KeepsTheDialogOpenWithAMessageNamingTheField) {
    open();
    userClicksInDialog(scheduleEnabledBox);
    userTypesInDialog(GetParam().box, GetParam().typed);
    userClicksInDialog(okButton);

    EXPECT_TRUE(fake.dialog.shown);
    EXPECT_EQ(text(faultText).rfind(GetParam().fieldName, 0), 0u) << text(faultText);
    EXPECT_EQ(fake.dialog.focus, GetParam().focused);
    EXPECT_EQ(readStoredSchedule().enabled, "") << "nothing stored";
    EXPECT_FALSE(programState().schedule.settings.enabled);

    // Put right, OK goes through and the message is gone with the dialog.
    userTypesInDialog(GetParam().box, GetParam().box == nightStartsBox ? "22:00" : GetParam().box == normalReturnsBox ? "07:00" : "");
    if (GetParam().box == fadeMinutesBox) userTypesInDialog(fadeMinutesBox, "20");
    if (GetParam().box == nightDimmingBox) userTypesInDialog(nightDimmingBox, "0");
    if (GetParam().box == nightTemperatureBox) userTypesInDialog(nightTemperatureBox, "6500");
    if (std::string(GetParam().typed) == "日落") userTypesInDialog(nightStartsBox, "22:00");
    userClicksInDialog(okButton);
    EXPECT_FALSE(fake.dialog.shown);
    EXPECT_EQ(readStoredSchedule().enabled, "Yes");
}

INSTANTIATE_TEST_SUITE_P(, SettingsFault, ::testing::Values(
    Fault{"TimeThatIsNotATime", nightStartsBox, "25:00", nightStartsBox, "夜间模式开始"},
    Fault{"TimeWithADot", normalReturnsBox, "7.30", normalReturnsBox, "恢复正常"},
    Fault{"LatitudeBeyond90", latitudeBox, "91", latitudeBox, "纬度"},
    Fault{"LatitudeNotANumber", latitudeBox, "北纬40", latitudeBox, "纬度"},
    Fault{"LongitudeBeyond180", longitudeBox, "-180.5", longitudeBox, "经度"},
    Fault{"SunWithoutAPlace", nightStartsBox, "日落", latitudeBox, "纬度"},
    Fault{"FadeTooLong", fadeMinutesBox, "121", fadeMinutesBox, "渐变时长"},
    Fault{"NightDimmingBeyond90", nightDimmingBox, "91", nightDimmingBox, "夜间额外调暗"},
    Fault{"NightTemperatureBelow1900", nightTemperatureBox, "1800", nightTemperatureBox, "夜间色温"},
    Fault{"NightTemperatureWithItsUnit", nightTemperatureBox, "3400K", nightTemperatureBox, "夜间色温"},
    Fault{"NightBacklightBeyond100", nightBacklightBox, "101", nightBacklightBox, "夜间背光"},
    Fault{"NightBacklightWithItsUnit", nightBacklightBox, "30%", nightBacklightBox, "夜间背光"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsDialog, CancelChangesNothing) {
    writeStoredSchedule({"No", "21:00", "07:00", "", "", "20", ""});
    programState().schedule.settings = scheduleFromStored(readStoredSchedule());
    const std::string before = settingsFileText();
    const ScheduleSettings settings = programState().schedule.settings;
    open();
    userClicksInDialog(scheduleEnabledBox);
    userTypesInDialog(nightStartsBox, "19:00");
    userClicksInDialog(cancelButton);

    EXPECT_FALSE(fake.dialog.shown);
    EXPECT_EQ(settingsFileText(), before);
    EXPECT_EQ(programState().schedule.settings, settings);
    EXPECT_EQ(fake.timers.count(boundaryTimer), 0u);
}

// The dialog holds no handler open: timers and hotkeys are handled while it shows.
TEST_F(SettingsDialog, WhileItShowsTheScheduleAndTheHotkeysGoOn) {
    writeStoredSchedule({"Yes", "12:10", "06:00", "", "", "1", ""});
    resetProgramForNextRun();
    setLocalTime({2024, 6, 10, 12, 9, 0});
    loadMainWindow(mainWindowLayout, raiseEvent);
    open();
    advanceClock(3 * 60'000);
    EXPECT_EQ(fake.sliderPositions[indexOf(Control::brightnessSlider)], 70);
    userPressesHotkey(modifierAlt, 0x78);  // Alt+F9: Normal
    EXPECT_EQ(fake.sliderPositions[indexOf(Control::brightnessSlider)], 100);
    EXPECT_TRUE(fake.dialog.shown);
}

// Save.ini's keys.

TEST(ScheduleKeys, RoundTripThroughTheFile) {
    resetFake();
    ScheduleSettings settings;
    settings.enabled = true;
    settings.nightStarts = {true, 0};
    settings.normalReturns = {false, 6 * 60 + 5};
    settings.latitude = -33.8688;
    settings.longitude = 151.2093;
    settings.fadeMinutes = 0;
    ASSERT_TRUE(writeStoredSchedule(storedFromSchedule(settings)));
    EXPECT_EQ(scheduleFromStored(readStoredSchedule()), settings);
    EXPECT_NE(settingsFileText().find("Night starts=sunset"), std::string::npos);
    EXPECT_NE(settingsFileText().find("Latitude=-33.8688"), std::string::npos);

    settings.nightStarts = {false, 23 * 60 + 59};
    settings.normalReturns = {true, 0};
    settings.latitude = 0;
    settings.longitude = -0.5;
    settings.fadeMinutes = 120;
    ASSERT_TRUE(writeStoredSchedule(storedFromSchedule(settings)));
    EXPECT_EQ(scheduleFromStored(readStoredSchedule()), settings);
    EXPECT_NE(settingsFileText().find("Normal returns=sunrise"), std::string::npos);
}

struct Damaged {
    const char* name;
    StoredSchedule stored;
};

void PrintTo(const Damaged& d, std::ostream* out) {
    *out << d.name;
}

class DamagedSchedule : public ::testing::TestWithParam<Damaged> {};

TEST_P(DamagedSchedule, ReadsAsOff) {
    resetFake();
    ASSERT_TRUE(writeStoredSchedule(GetParam().stored));
    EXPECT_FALSE(scheduleFromStored(readStoredSchedule()).enabled);

    // A program started on it runs no schedule and does not fail.
    setLocalTime({2024, 6, 10, 23, 0, 0});
    loadMainWindow(mainWindowLayout, raiseEvent);
    EXPECT_EQ(fake.timers.count(boundaryTimer), 0u);
    EXPECT_EQ(fake.sliderPositions[indexOf(Control::brightnessSlider)], 100);
}

INSTANTIATE_TEST_SUITE_P(, DamagedSchedule, ::testing::Values(
    Damaged{"EnabledNotExactlyYes", {"yes", "22:00", "06:00", "", "", "20", ""}},
    Damaged{"NightStartsMissing", {"Yes", "", "06:00", "", "", "20", ""}},
    Damaged{"HourOutOfRange", {"Yes", "24:00", "06:00", "", "", "20", ""}},
    Damaged{"MinuteOutOfRange", {"Yes", "22:60", "06:00", "", "", "20", ""}},
    Damaged{"Garbage", {"Yes", "\x01\xff", "06:00", "", "", "20", ""}},
    Damaged{"SunsetWithoutAPlace", {"Yes", "sunset", "06:00", "", "", "20", ""}},
    Damaged{"SunriseWithHalfAPlace", {"Yes", "22:00", "sunrise", "40", "", "20", ""}},
    Damaged{"LatitudeNotANumber", {"Yes", "22:00", "06:00", "abc", "116", "20", ""}},
    Damaged{"LatitudeOutOfRange", {"Yes", "22:00", "06:00", "90.5", "116", "20", ""}},
    Damaged{"LongitudeWithAComma", {"Yes", "22:00", "06:00", "39", "116,4", "20", ""}},
    Damaged{"LongitudeExponent", {"Yes", "22:00", "06:00", "39", "1e2", "20", ""}},
    Damaged{"FadeTooLong", {"Yes", "22:00", "06:00", "", "", "121", ""}},
    Damaged{"FadeNegative", {"Yes", "22:00", "06:00", "", "", "-1", ""}},
    Damaged{"FadeNotANumber", {"Yes", "22:00", "06:00", "", "", "20 min", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// Degrees as read and written: plain decimals with '.', within the limit as
// typed, kept to four decimals (rounded half away from zero at the fifth).
TEST(ScheduleKeys, DegreesAreReadAndWrittenAsPlainDecimals) {
    struct Row {
        const char* text;
        double limit;
        std::optional<double> value;
        const char* written;
    };
    const Row rows[] = {
        {"39.9042", 90, 39.9042, "39.9042"},
        {"116.4074", 180, 116.4074, "116.4074"},
        {" -33.8688\t", 90, -33.8688, "-33.8688"},
        {"+12.50", 90, 12.5, "12.5"},
        {"-0.5", 180, -0.5, "-0.5"},
        {".5", 90, 0.5, "0.5"},
        {"5.", 90, 5.0, "5"},
        {"-0", 90, 0.0, "0"},
        {"0.00004", 90, 0.0, "0"},
        {"-0.00005", 90, -0.0001, "-0.0001"},
        {"39.90425", 90, 39.9043, "39.9043"},
        {"39.904249999", 90, 39.9042, "39.9042"},
        {"89.99996", 90, 90.0, "90"},
        {"0000000000000000039.9", 90, 39.9, "39.9"},
        {"90", 90, 90.0, "90"},
        {"-90.0000", 90, -90.0, "-90"},
        {"-180", 180, -180.0, "-180"},
        {"90.00001", 90, std::nullopt, ""},
        {"-180.000000001", 180, std::nullopt, ""},
        {"91", 90, std::nullopt, ""},
        {"99999999999999999999", 180, std::nullopt, ""},
        {"1e2", 180, std::nullopt, ""},
        {"116,4", 180, std::nullopt, ""},
        {"inf", 180, std::nullopt, ""},
        {"nan", 180, std::nullopt, ""},
        {"0x10", 180, std::nullopt, ""},
        {"", 90, std::nullopt, ""},
        {"-", 90, std::nullopt, ""},
        {".", 90, std::nullopt, ""},
        {"+-1", 90, std::nullopt, ""},
        {"1.2.3", 90, std::nullopt, ""},
        {"1 2", 90, std::nullopt, ""},
        {"00000000000000000000039.9", 90, std::nullopt, ""},  // over 24 characters
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const std::optional<double> value = parseDegrees(row.text, row.limit);
        EXPECT_EQ(value, row.value);
        if (value) {
            EXPECT_EQ(formatDegrees(*value), row.written);
        }
    }
}

TEST_F(SettingsDialog, TheDimmingSliderIsShownLiveStoredByOkAndPutBackByCancel) {
    const auto stored = [] { return iniRead(settingsPath(), "Extra dimming", "Level"); };
    setExtraDimming(programState().extraDimming, 20);
    open();
    EXPECT_EQ(text(dimmingSlider), "20");
    EXPECT_EQ(text(dimmingValue), "20%");

    userMovesDialogSlider(dimmingSlider, 60);
    ASSERT_FALSE(fake.overlays.empty());
    EXPECT_EQ(fake.overlays[0].alpha, overlayAlpha(60)) << "applied while the dialog is open";
    EXPECT_EQ(text(dimmingValue), "60%");
    EXPECT_EQ(stored(), "20") << "not stored while it moves";
    userClicksInDialog(cancelButton);
    EXPECT_EQ(fake.overlays[0].alpha, overlayAlpha(20)) << "Cancel puts the old level back";
    EXPECT_EQ(stored(), "20");

    open();
    userMovesDialogSlider(dimmingSlider, 45);
    userClicksInDialog(okButton);
    EXPECT_EQ(stored(), "45");
    EXPECT_EQ(programState().extraDimming.level, 45);

    open();
    userMovesDialogSlider(dimmingSlider, 0);
    userClicksInDialog(okButton);
    EXPECT_TRUE(fake.overlays.empty()) << "level 0 takes the overlays away";
    EXPECT_EQ(stored(), "0");
}

// Cancel takes back only what the slider showed. A level shown meanwhile from
// anywhere else stays, also one equal to the slider's, where the level alone
// cannot tell who showed it.
struct LevelFromElsewhere {
    const char* name;
    std::function<void()> before;     // the level in force when the dialog opens
    int sliderLevel;                  // where the user drags the dialog's slider
    std::function<void()> elsewhere;  // what shows a level while the dialog is open
    int levelAfter;                   // the level it shows, which Cancel must leave
};

void PrintTo(const LevelFromElsewhere& row, std::ostream* out) {
    *out << row.name;
}

std::optional<CommandReply> hand(const Command& command) {
    const std::optional<std::vector<std::uint8_t>> answer = commandArrives(encodeRequest(command));
    if (!answer) return std::nullopt;
    return decodeReply(*answer);
}

void storedLevel40() {
    setExtraDimming(programState().extraDimming, 40);
}

// Night with its own level 40 a minute before the morning, which has none.
void nightWithItsLevelBeforeTheMorning() {
    writeStoredSchedule({"Yes", "22:00", "06:00", "", "", "0", "40"});
    resetProgramForNextRun();
    setLocalTime({2024, 6, 11, 5, 59, 0});
    loadMainWindow(mainWindowLayout, raiseEvent);
}

void pressAltF9() {
    userPressesHotkey(modifierAlt, 0x78);
}

class CancelAfterALevelFromElsewhere : public SettingsDialog, public ::testing::WithParamInterface<LevelFromElsewhere> {};

TEST_P(CancelAfterALevelFromElsewhere, LeavesThatLevelOnTheScreen) {
    const LevelFromElsewhere& row = GetParam();
    row.before();
    ASSERT_EQ(programState().extraDimming.level, 40);
    open();
    userMovesDialogSlider(dimmingSlider, row.sliderLevel);
    row.elsewhere();
    ASSERT_EQ(programState().extraDimming.level, row.levelAfter);
    userClicksInDialog(cancelButton);

    EXPECT_FALSE(fake.dialog.shown);
    EXPECT_EQ(programState().extraDimming.level, row.levelAfter) << "what --status says";
    if (row.levelAfter == 0) {
        EXPECT_TRUE(fake.overlays.empty()) << "no overlay back over a normal screen";
    } else {
        ASSERT_FALSE(fake.overlays.empty());
        EXPECT_EQ(fake.overlays[0].alpha, overlayAlpha(row.levelAfter));
    }
}

// OK the same: the slider still shows its own older level, which OK neither
// shows again nor stores over the one set from elsewhere.
TEST_P(CancelAfterALevelFromElsewhere, AndOkLeavesThatLevelStored) {
    const LevelFromElsewhere& row = GetParam();
    row.before();
    open();
    userMovesDialogSlider(dimmingSlider, row.sliderLevel);
    row.elsewhere();
    const std::string storedBefore = iniRead(settingsPath(), "Extra dimming", "Level");
    userClicksInDialog(okButton);

    EXPECT_FALSE(fake.dialog.shown);
    EXPECT_EQ(programState().extraDimming.level, row.levelAfter);
    EXPECT_EQ(iniRead(settingsPath(), "Extra dimming", "Level"), storedBefore);
    if (row.levelAfter == 0) {
        EXPECT_TRUE(fake.overlays.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(, CancelAfterALevelFromElsewhere, ::testing::Values(
    LevelFromElsewhere{"AltF9AtTheSlidersLevel", storedLevel40, 0, pressAltF9, 0},
    LevelFromElsewhere{"AltF9ElsewhereThanTheSlider", storedLevel40, 60, pressAltF9, 0},
    LevelFromElsewhere{"NormalCommand", storedLevel40, 0, [] { hand({CommandKind::normal}); }, 0},
    LevelFromElsewhere{"DimCommandAtTheSlidersLevel", storedLevel40, 25,
                       [] { hand({CommandKind::dim, {25, 0, 0}}); }, 25},
    LevelFromElsewhere{"TheMorningBoundary", nightWithItsLevelBeforeTheMorning, 0,
                       [] { advanceClock(2 * 60'000); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsDialog, AMoveAfterALevelFromElsewhereIsTakenBackToThatLevel) {
    storedLevel40();
    open();
    userMovesDialogSlider(dimmingSlider, 60);
    pressAltF9();
    userMovesDialogSlider(dimmingSlider, 30);
    ASSERT_EQ(fake.overlays.at(0).alpha, overlayAlpha(30));
    userClicksInDialog(cancelButton);
    EXPECT_TRUE(fake.overlays.empty()) << "back to Alt+F9's normal screen, not to the 40 found at opening";
    EXPECT_EQ(programState().extraDimming.level, 0);
}

TEST_F(SettingsDialog, OkWithTheSliderLeftAloneKeepsTheNightsLevelTheScheduleSets) {
    setLocalTime({2024, 6, 10, 23, 30, 0});
    open();
    userClicksInDialog(scheduleEnabledBox);
    userTypesInDialog(nightStartsBox, "22:00");
    userTypesInDialog(normalReturnsBox, "06:00");
    userTypesInDialog(fadeMinutesBox, "0");
    userTypesInDialog(nightDimmingBox, "40");
    userClicksInDialog(okButton);
    ASSERT_FALSE(fake.dialog.shown);
    EXPECT_EQ(fake.sliderPositions[indexOf(Control::brightnessSlider)], 70);
    EXPECT_EQ(programState().extraDimming.level, 40);
}

TEST(ScheduleKeys, ANightDimmingThatIsDamagedIsNoneAndTheScheduleStaysOn) {
    resetFake();
    for (const char* damaged : {"91", "-5", "half", ""}) {
        writeStoredSchedule({"Yes", "22:00", "06:00", "", "", "20", damaged});
        const ScheduleSettings settings = scheduleFromStored(readStoredSchedule());
        EXPECT_TRUE(settings.enabled) << damaged;
        EXPECT_EQ(settings.nightDimming, 0) << damaged;
    }
    writeStoredSchedule({"Yes", "22:00", "06:00", "", "", "20", "35"});
    EXPECT_EQ(scheduleFromStored(readStoredSchedule()).nightDimming, 35);
    EXPECT_EQ(storedFromSchedule(scheduleFromStored(readStoredSchedule())).nightDimming, "35");
}

TEST(ScheduleKeys, AMissingFadeIsTwentyMinutes) {
    resetFake();
    writeStoredSchedule({"Yes", "22:00", "06:00", "", "", "", ""});
    const ScheduleSettings settings = scheduleFromStored(readStoredSchedule());
    EXPECT_TRUE(settings.enabled);
    EXPECT_EQ(settings.fadeMinutes, 20);
}

}  // namespace
