// Keys of one's own: a combination as Save.ini and the dialog write it, the
// key table's round trip through Save.ini, a combination another program
// holds, two actions on one combination, a key set in 设置 at once and after a
// restart; and what the new actions do.
#include <gtest/gtest.h>

#include <fstream>

#include "integration/settings.h"
#include "keys/key_table.h"
#include "keys/key_text.h"
#include "platform/settings_file.h"
#include "shell/event_queue.h"
#include "shell/key_actions.h"
#include "shell/layout.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

namespace {

using enum DialogControl;

// Modifier sets are built by adding these flags, as in ctrl + shift. 0x22 is the key code these
// tests expect keyText to write as Page Down.
constexpr int ctrl = modifierControl, shift = modifierShift, alt = modifierAlt;
constexpr int F10 = 0x79, pageDown = 0x22;

// Every case must go both ways: keyText writes the text, and keyFromText reads it back to the same
// combination. The empty combination writes and reads as an empty string.
TEST(KeyText, ACombinationReadsAsItIsWrittenAndBack) {
    struct Case {
        KeyCombination combination;
        const char* text;
    };
    const Case cases[] = {
        {{alt, F10}, "Alt+F10"},
        {{ctrl + shift, pageDown}, "Ctrl+Shift+Page Down"},
        {{ctrl + alt, 0x6B}, "Ctrl+Alt+Num +"},
        {{alt, 'W'}, "Alt+W"},
        {{ctrl + alt, '7'}, "Ctrl+Alt+7"},
        {{ctrl, 0x87}, "Ctrl+F24"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(keyText(c.combination), c.text);
        EXPECT_EQ(keyFromText(c.text), std::optional<KeyCombination>{c.combination});
    }
    // Reading ignores letter case and surrounding blanks, and it accepts the modifiers in any
    // order.
    EXPECT_EQ(keyFromText(" alt + f10 "), (std::optional<KeyCombination>{{alt, F10}})) << "case and blanks";
    EXPECT_EQ(keyFromText("SHIFT+ctrl+num +"), (std::optional<KeyCombination>{{ctrl + shift, 0x6B}}));
    // Each of these reads as nullopt: a missing key, a repeated modifier, an unknown modifier, a
    // key beyond F24, an unknown name, or a key written before its modifier.
    for (const char* unreadable : {"Alt+", "Alt+Alt+F1", "Win+F1", "Alt+F25", "Alt+Nope", "F10+Alt"}) {
        SCOPED_TRACE(unreadable);
        EXPECT_EQ(keyFromText(unreadable), std::nullopt);
    }
}

// The combination needs Ctrl or Alt plus a key that has a name; Shift alone does not qualify.
TEST(KeyText, OnlyACombinationWithCtrlOrAltOfANamedKeyIsTaken) {
    EXPECT_TRUE(isUsableKey({alt, F10}));
    EXPECT_TRUE(isUsableKey({ctrl + shift, 'K'}));
    EXPECT_FALSE(isUsableKey({0, F10})) << "it would take F10 from every program";
    EXPECT_FALSE(isUsableKey({shift, 'K'})) << "it would take a capital K from typing";
    EXPECT_FALSE(isUsableKey({alt, 0xE2})) << "a key with no name here";
}

// The defaults have no clash even though several actions are empty, so empty combinations never
// clash with each other. The reported pair puts Night first and Pause second.
TEST(KeyTable, NoTwoActionsMayShareACombinationAndNoKeysDoNotClash) {
    KeyTable keys = defaultKeys();
    EXPECT_EQ(firstClash(keys), std::nullopt) << "the defaults, with several actions keyless";
    keys[indexOf(KeyAction::pause)] = {alt, F10};
    const std::optional<KeyClash> clash = firstClash(keys);
    ASSERT_TRUE(clash.has_value());
    EXPECT_EQ(clash->first, KeyAction::night);
    EXPECT_EQ(clash->second, KeyAction::pause);
    keys[indexOf(KeyAction::pause)] = {alt + shift, F10};
    EXPECT_EQ(firstClash(keys), std::nullopt) << "another modifier is another combination";
}

class KeysInSaveIni : public ::testing::Test {
protected:
    void SetUp() override { resetFake(); }
    // Writes Save.ini in binary mode so the \r\n line endings in each test reach the file
    // unchanged.
    static void write(const std::string& content) {
        std::ofstream(fake.runDirectory + "/Save.ini", std::ios::binary) << content;
    }
};

// Each changed action is stored as readable text under [Hotkeys], and an untouched one is stored
// as its default text. Reading back gives the same table and reports nothing unreadable.
TEST_F(KeysInSaveIni, TheTableRoundTripsInAReadableForm) {
    KeyTable keys = defaultKeys();
    keys[indexOf(KeyAction::night)] = {ctrl + alt, 'N'};
    keys[indexOf(KeyAction::normal)] = {};
    keys[indexOf(KeyAction::warmer)] = {ctrl + shift, pageDown};
    ASSERT_TRUE(storeKeys(keys));
    EXPECT_EQ(iniRead(settingsPath(), "Hotkeys", "Night"), "Ctrl+Alt+N");
    EXPECT_EQ(iniRead(settingsPath(), "Hotkeys", "Warmer"), "Ctrl+Shift+Page Down");
    EXPECT_EQ(iniRead(settingsPath(), "Hotkeys", "Game"), "Alt+F11");
    const StoredKeys read = readStoredKeys();
    EXPECT_EQ(read.keys, keys);
    EXPECT_TRUE(read.unreadable.empty());
}

// An empty value means no key, and a value with lowercase names and blanks is still read.
// "garbage", a key with no modifier and a Shift-only key each keep their default and are listed as
// unreadable. The entry named night matches Night.
TEST_F(KeysInSaveIni, AMissingEntryIsTheDefaultAnEmptyOneNoneAndAnUnreadableOneTheDefaultNamed) {
    write("[Hotkeys]\r\nNormal=\r\nnight=garbage\r\nGame=F11\r\nPause= ctrl+alt+p \r\nShow window=Shift+S\r\n");
    const StoredKeys read = readStoredKeys();
    KeyTable expected = defaultKeys();
    expected[indexOf(KeyAction::normal)] = {};
    expected[indexOf(KeyAction::pause)] = {ctrl + alt, 'P'};
    EXPECT_EQ(read.keys, expected);
    EXPECT_EQ(read.unreadable, (std::vector<KeyAction>{KeyAction::night, KeyAction::game, KeyAction::showWindow}));
}

// The program with its dialog: keys set, refused, held elsewhere; two displays.
class KeysOfOnesOwn : public ::testing::Test {
protected:
    void SetUp() override { resetFake(); }
    // Loads the window and then clears the log, so each test sees only the calls made after
    // start-up.
    static void start() {
        loadMainWindow(mainWindowLayout, raiseEvent);
        fake.log.clear();
    }
    static void openDialog() { userChoosesSystemMenuItem(SystemMenuItem::settings); }
    // Each action has three dialog controls, starting at normalKeyBox with its key box first;
    // noteOf reads the control right after that box. For example, the action at index 2 has its
    // box at normalKeyBox + 6.
    static DialogControl boxOf(KeyAction action) {
        return static_cast<DialogControl>(indexOf(normalKeyBox) + 3 * static_cast<int>(indexOf(action)));
    }
    static std::string noteOf(KeyAction action) {
        return fake.dialog.texts[indexOf(boxOf(action)) + 1];
    }
    static int kelvin() { return programState().displays.colourTemperature; }
};

// After OK, Warmer's new key changes the temperature at once, and Alt+F10 no longer runs Night.
// After resetProgramForNextRun, both new keys still work, so the keys came back from Save.ini.
TEST_F(KeysOfOnesOwn, AKeySetInTheDialogWorksAtOnceAndAfterARestart) {
    start();
    openDialog();
    EXPECT_EQ(fake.dialog.keys[indexOf(boxOf(KeyAction::night))], (KeyCombination{alt, F10}));
    EXPECT_EQ(fake.dialog.keys[indexOf(boxOf(KeyAction::warmer))], KeyCombination{});
    userPressesKeyInDialog(boxOf(KeyAction::warmer), {ctrl + alt, 'W'});
    userPressesKeyInDialog(boxOf(KeyAction::night), {ctrl + alt, 'N'});
    userClicksInDialog(okButton);
    ASSERT_FALSE(fake.dialog.shown);

    userPressesHotkey(ctrl + alt, 'W');
    EXPECT_EQ(kelvin(), 6000);
    EXPECT_EQ(fake.levelPanel.text, "色温 6000 K");
    userPressesHotkey(alt, F10);
    EXPECT_EQ(fake.levelPanel.text, "色温 6000 K") << "Alt+F10 no longer the Night's";
    userPressesHotkey(ctrl + alt, 'N');
    EXPECT_EQ(fake.levelPanel.text, "夜间模式");
    EXPECT_EQ(iniRead(settingsPath(), "Hotkeys", "Warmer"), "Ctrl+Alt+W");

    resetProgramForNextRun();
    start();
    userPressesHotkey(ctrl + alt, 'W');
    userPressesHotkey(ctrl + alt, 'W');
    EXPECT_EQ(kelvin(), 5500);
    userPressesHotkey(ctrl + alt, 'N');
    EXPECT_EQ(fake.sliderPositions[indexOf(Control::brightnessSlider)], 70);
}

// The clash is caught on OK: the dialog stays open with a fault text, and focus moves to the box
// that was changed. Cancel keeps Alt+F10 on Night and leaves Pause empty in Save.ini.
TEST_F(KeysOfOnesOwn, TwoActionsOnOneCombinationAreRefusedAndNothingChanges) {
    start();
    openDialog();
    userPressesKeyInDialog(boxOf(KeyAction::pause), {alt, F10});
    userClicksInDialog(okButton);
    EXPECT_TRUE(fake.dialog.shown);
    EXPECT_EQ(fake.dialog.texts[indexOf(faultText)], "“夜间模式”和“暂停一小时”不能用同一个按键");
    EXPECT_EQ(fake.dialog.focus, boxOf(KeyAction::pause));
    userClicksInDialog(cancelButton);
    userPressesHotkey(alt, F10);
    EXPECT_EQ(fake.levelPanel.text, "夜间模式");
    EXPECT_EQ(iniRead(settingsPath(), "Hotkeys", "Pause"), "");
}

// Shift+C is refused on OK. An empty combination and a Backspace with no modifier each empty their
// box, so OK then closes, stores Game as empty and lets its registration go.
TEST_F(KeysOfOnesOwn, ACombinationWithoutCtrlOrAltIsRefusedAndOneWithNoModifierEmptiesTheBox) {
    start();
    openDialog();
    userPressesKeyInDialog(boxOf(KeyAction::cooler), {shift, 'C'});
    userClicksInDialog(okButton);
    EXPECT_TRUE(fake.dialog.shown);
    EXPECT_EQ(fake.dialog.texts[indexOf(faultText)], "“色温调冷 500 K”的按键要带 Ctrl 或 Alt，再加字母、数字、功能键或方向键等");
    userPressesKeyInDialog(boxOf(KeyAction::cooler), {});
    userPressesKeyInDialog(boxOf(KeyAction::game), {0, 0x08});  // Backspace
    userClicksInDialog(okButton);
    EXPECT_FALSE(fake.dialog.shown);
    EXPECT_EQ(iniRead(settingsPath(), "Hotkeys", "Game"), "");
    EXPECT_TRUE(std::none_of(fake.hotkeys.begin(), fake.hotkeys.end(), [](const HotkeyRegistration& h) { return h.key == 0x7A; }))
        << "Alt+F11 let go";
}

// With F10 held elsewhere, only Night gets a note, and Game still works. A new key that is also
// held elsewhere keeps the dialog open with a note beside it, shows no message box and changes no
// key. A free key then closes the dialog and works at once.
TEST_F(KeysOfOnesOwn, ACombinationAnotherProgramHoldsIsSaidBesideItAndTheOthersWork) {
    fake.keysHeldElsewhere = {F10};
    start();
    userPressesHotkey(alt, 0x7A);
    EXPECT_EQ(fake.levelPanel.text, "游戏模式");
    openDialog();
    EXPECT_EQ(noteOf(KeyAction::night), "已被其他程序占用");
    EXPECT_EQ(noteOf(KeyAction::game), "");

    // A new key held elsewhere: said beside it, and every key stays as it was.
    fake.keysHeldElsewhere = {F10, 'Q'};
    userPressesKeyInDialog(boxOf(KeyAction::game), {ctrl + alt, 'Q'});
    userClicksInDialog(okButton);
    EXPECT_TRUE(fake.dialog.shown);
    EXPECT_EQ(noteOf(KeyAction::game), "已被其他程序占用");
    EXPECT_EQ(noteOf(KeyAction::night), "已被其他程序占用");
    EXPECT_TRUE(fake.messageBoxes.empty());
    userPressesHotkey(alt, 0x78);
    EXPECT_EQ(fake.levelPanel.text, "正常模式");
    userPressesHotkey(alt, 0x7A);
    EXPECT_EQ(fake.levelPanel.text, "游戏模式") << "Game keeps its key";

    userPressesKeyInDialog(boxOf(KeyAction::game), {ctrl + alt, 'G'});
    userClicksInDialog(okButton);
    EXPECT_FALSE(fake.dialog.shown);
    userPressesHotkey(ctrl + alt, 'G');
    EXPECT_EQ(fake.levelPanel.text, "游戏模式");
}

// The unreadable entry falls back to Alt+F10, which works, and the dialog notes the fallback. OK
// stores the shown default, so the note is gone the next time the dialog opens.
TEST_F(KeysOfOnesOwn, AnUnreadableEntryIsSaidInTheDialogUntilOkStoresWhatItShows) {
    std::ofstream(fake.runDirectory + "/Save.ini", std::ios::binary) << "[Hotkeys]\r\nNight=Alt+Mystery\r\n";
    start();
    userPressesHotkey(alt, F10);
    EXPECT_EQ(fake.levelPanel.text, "夜间模式") << "the default stands in";
    openDialog();
    EXPECT_EQ(noteOf(KeyAction::night), "无法读取，用默认");
    userClicksInDialog(okButton);
    EXPECT_EQ(iniRead(settingsPath(), "Hotkeys", "Night"), "Alt+F10");
    openDialog();
    EXPECT_EQ(noteOf(KeyAction::night), "");
}

// Pause switches the system menu item's text and puts the identity ramp on the display; pressing
// it again brings Night back. Show window makes the window visible without redrawing the level
// panel.
TEST_F(KeysOfOnesOwn, ThePauseKeyIsTheSystemMenusItemAndShowWindowShowsIt) {
    std::ofstream(fake.runDirectory + "/Save.ini", std::ios::binary)
        << "[Hotkeys]\r\nPause=Ctrl+Alt+P\r\nShow window=Ctrl+Alt+S\r\n";
    start();
    userPressesHotkey(alt, F10);
    userPressesHotkey(ctrl + alt, 'P');
    EXPECT_EQ(fake.systemMenuItems[1], "继续(&P)");
    EXPECT_EQ(fake.display().ramp, identityRamp()) << "paused: the display's own ramp";
    EXPECT_EQ(fake.levelPanel.text, "暂停一小时");
    userPressesHotkey(ctrl + alt, 'P');
    EXPECT_EQ(fake.systemMenuItems[1], "暂停一小时(&P)");
    EXPECT_NE(fake.display().ramp, identityRamp()) << "the night back";
    EXPECT_EQ(fake.levelPanel.text, "暂停已结束");

    fake.visible = false;
    const int drawn = fake.levelPanel.drawn;
    userPressesHotkey(ctrl + alt, 'S');
    EXPECT_TRUE(fake.visible);
    EXPECT_EQ(fake.levelPanel.drawn, drawn) << "the window shows itself";
}

}  // namespace
