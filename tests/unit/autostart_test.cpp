// Start with the system, and the desktop shortcut.
#include <gtest/gtest.h>

#include <fstream>

#include "integration/settings.h"
#include "platform/settings_file.h"
#include "shell/program.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

namespace {

using enum Control;

// Expected as the name of the start-with-the-system entry and as the file name of the desktop
// shortcut.
const char* const title = "澄晖屏幕亮度调节器v1.0";

class AutoStart : public ::testing::Test {
protected:
    // Builds the window and runs the creation handler, then clears the log so each test sees only
    // the calls made by its own clicks.
    void SetUp() override {
        resetFake();
        fakeWindowFromLayout();
        onMainWindowCreated(programState());
        fake.log.clear();
    }

    // Reads the flag back through the seam from the real settings file, so it reflects only what
    // has actually been written.
    std::string storedFlag() { return iniRead(settingsPath(), "Automatic", "Automatic operation"); }
};

TEST_F(AutoStart, TickingRegistersTheRunningExecutableThenConfirmsThenWritesYes) {
    // Runs while the message box is up, before userClicks returns, and checks that nothing reaches
    // the file until the box is dismissed.
    fake.whileMessageBoxShows = [this](const MessageBoxCall&) {
        EXPECT_EQ(storedFlag(), "") << "nothing is written before the box is dismissed";
    };
    userClicks(autoStartBox);

    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    EXPECT_EQ(fake.messageBoxes[0].title, "开机自动运行");
    EXPECT_EQ(fake.messageBoxes[0].kind, MessageBoxKind::information);
    EXPECT_EQ(fake.messageBoxes[0].text, "设置成功，下次开机自动运行本软件");
    // setChecked is filtered for but missing from the expected list, so a successful tick must not
    // set the box again. The registration must come first and carry the running executable's path.
    EXPECT_EQ(loggedCalls({"registerAutoStart", "messageBox", "iniWrite", "setChecked"}),
              (std::vector<std::string>{"registerAutoStart(" + std::string(title) + "," + fake.executablePath + ")",
                                        "messageBox(开机自动运行,information)",
                                        "iniWrite(Automatic,Automatic operation,Yes)"}));
    EXPECT_EQ(storedFlag(), "Yes");
    EXPECT_TRUE(fake.checked[int(autoStartBox)]);
}

TEST_F(AutoStart, AFailedRegistrationShowsTheErrorThenWritesNoAndClearsTheBox) {
    // Makes the registration fail in the fake so the error path runs.
    fake.autoStartSucceeds = false;
    fake.whileMessageBoxShows = [this](const MessageBoxCall&) {
        EXPECT_EQ(storedFlag(), "");
        EXPECT_TRUE(fake.checked[int(autoStartBox)]) << "cleared only after the box is dismissed";
    };
    userClicks(autoStartBox);

    ASSERT_EQ(fake.messageBoxes.size(), 1u) << "no further message follows the clearing";
    EXPECT_EQ(fake.messageBoxes[0].title, "开机自动运行");
    EXPECT_EQ(fake.messageBoxes[0].kind, MessageBoxKind::error);
    EXPECT_EQ(fake.messageBoxes[0].text,
              "设置失败，设置开机自动运行过程中杀毒软件会阻止，请点击允许即可。\r\n"
              "如果还是设置失败，请关闭软件重新运行再尝试设置自动运行！");
    // The expected order is the error box, then No written, then the box cleared.
    EXPECT_EQ(loggedCalls({"messageBox", "iniWrite", "setChecked"}),
              (std::vector<std::string>{"messageBox(开机自动运行,error)", "iniWrite(Automatic,Automatic operation,No)",
                                        "setChecked(autoStartBox,clear)"}));
    EXPECT_FALSE(fake.checked[int(autoStartBox)]);
    EXPECT_TRUE(fake.autoStartEntries.empty());
}

TEST_F(AutoStart, ClearingRemovesTheEntrySilentlyAndTheCloseWritesNo) {
    userClicks(autoStartBox);
    fake.log.clear();
    fake.messageBoxes.clear();
    // The second click clears the box. Only removeAutoStart is expected, with no message and no
    // settings write.
    userClicks(autoStartBox);

    EXPECT_EQ(loggedCalls({"removeAutoStart", "messageBox", "iniWrite", "registerAutoStart"}),
              (std::vector<std::string>{"removeAutoStart(" + std::string(title) + ")"}));
    EXPECT_TRUE(fake.autoStartEntries.empty());
    EXPECT_EQ(storedFlag(), "Yes") << "until the window closes";
    // Closing the window is what records the cleared state as No.
    onMainWindowDestroyed(programState());
    EXPECT_EQ(storedFlag(), "No");
}

TEST(AutoStartAtStart, TheStoredFlagOnlyTicksTheBox) {
    resetFake();
    // Writes Save.ini straight into the run directory before the window exists, so
    // onMainWindowCreated finds a stored Yes.
    std::ofstream(fake.runDirectory + "/Save.ini", std::ios::binary) << "[Automatic]\r\nAutomatic operation=Yes\r\n";
    fakeWindowFromLayout();
    onMainWindowCreated(programState());
    EXPECT_TRUE(fake.checked[int(autoStartBox)]);
    // A stored Yes only ticks the box: the entry is neither registered nor removed at start.
    EXPECT_TRUE(loggedCalls({"registerAutoStart", "removeAutoStart"}).empty());
    EXPECT_TRUE(fake.messageBoxes.empty());
}

TEST(DesktopShortcut, IsMadeAtEveryStartAsTheLastStep) {
    // Each of the two runs starts from a fresh fake and expects exactly one shortcut, so one is
    // made on every start, not only the first.
    for (int run = 0; run < 2; ++run) {
        resetFake();
        fakeWindowFromLayout();
        onMainWindowCreated(programState());
        onMainWindowFirstShown(programState());
        onMainWindowWaitsForInput(programState());
        ASSERT_EQ(fake.shortcuts.size(), 1u);
        EXPECT_EQ(fake.shortcuts[0].link, fake.desktopPath + "\\" + title + ".lnk");
        EXPECT_EQ(fake.shortcuts[0].target, fake.executablePath) << "the running executable, whatever its name";
        EXPECT_EQ(fake.shortcuts[0].description, "点击直接启动澄晖屏幕亮度调节器，如不用可删除");
        const std::vector<std::string> calls = loggedCallNames();
        ASSERT_GE(calls.size(), 2u);
        // createShortcut must be the second-to-last call, with restoreRampsOnCrash after it.
        EXPECT_EQ(calls[calls.size() - 2], "createShortcut");
        EXPECT_EQ(calls.back(), "restoreRampsOnCrash") << "the crash filter back on top of what the shell put there";
    }
}

TEST(DesktopShortcut, IsNotWrittenElsewhereWhenThereIsNoDesktop) {
    resetFake();
    // With an empty desktop path the shortcut must be skipped entirely rather than written to some
    // other folder.
    fake.desktopPath.clear();
    fakeWindowFromLayout();
    onMainWindowCreated(programState());
    onMainWindowFirstShown(programState());
    onMainWindowWaitsForInput(programState());
    EXPECT_TRUE(fake.shortcuts.empty());
}

}  // namespace
