// The command line of the real program, as a script or a shortcut uses it:
// another start hands its command to the running program, starts the program
// for it, or puts the screen back alone.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>

#include "command_process.h"
#include "platform/win32/identifiers.h"
#include "program_test.h"
#include "screenshots.h"
#include "user_input.h"
#include "window_reading.h"

namespace {

// The status with each display line's backlight field taken out: the
// simulated monitors' level is e2e.Backlight's to test.
std::string withoutBacklight(std::string status) {
    for (std::size_t at = status.find(" backlight="); at != std::string::npos; at = status.find(" backlight=", at))
        status.erase(at, status.find("\r\n", at) - at);
    return status;
}

using enum Control;

std::wstring recordFile() {
    PWSTR folder = nullptr;
    SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder);
    std::wstring path = std::wstring(folder ? folder : L"") + L"\\澄晖屏幕亮度调节器\\original-ramps.bin";
    CoTaskMemFree(folder);
    return path;
}

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class CommandLine : public ProgramTest {
protected:
    CommandRun command(const std::wstring& arguments) { return runCommand(app.exePath(), arguments); }
    Ramp night() const { return expectedRamp(captured, -15, -15, -15); }

    void expectNightInTheWindow() {
        EXPECT_EQ(sliderPosition(control(brightnessSlider)), 70);
        EXPECT_EQ(windowText(control(brightnessGroup)), L"亮度整体调节 [亮度:-30]");
        EXPECT_EQ(windowText(control(colourGroup)), L"颜色调节[R:-15,G:-15,B:-15]");
        EXPECT_LE(rampDistance(readDisplayRamp(), night()), displayTolerance) << "Night on the display";
    }

    static bool menuGone() {
        const DWORD end = GetTickCount() + 5000;
        while (waitForPopupMenu(50) && static_cast<LONG>(end - GetTickCount()) > 0) pumpFor(50);
        return waitForPopupMenu(50) == nullptr;
    }
};

TEST_F(CommandLine, CommandsReachTheProgramInTheTrayAndItsAnswersComeBack) {
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    clickMinimiseButton(window);
    pumpFor(300);
    ASSERT_FALSE(IsWindowVisible(window)) << "hidden in the tray";

    CommandRun run = command(L"--night");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, "已切换到夜间模式\r\n");
    expectNightInTheWindow();
    EXPECT_FALSE(IsWindowVisible(window)) << "still in the tray";

    run = command(L"--status");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(withoutBacklight(run.output),
              "display \\\\.\\DISPLAY1 adjusted=yes brightness=-30 red=-15 green=-15 blue=-15 ramp=read"
              " number=1 correction=0 left-alone=no\r\n"
              "options saved-colour=0,0,0 auto-start=no auto-load=no\r\n"
              "extra-dimming level=0\r\n"
              "schedule enabled=no period=day next=none\r\n"
              "colour-temperature kelvin=6500\r\n"
              "pause active=no reason=none program=none displays=none until=none\r\n");

    // Wine refuses every ramp that lifts the black level, as red +10 does, and
    // keeps the one it had: the program says so and fails.
    run = command(L"/COLOR 10 -10 0");
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.output, "颜色已设为 R:10,G:-10,B:0，但 \\\\.\\DISPLAY1 没有接受新的伽马曲线\r\n");
    EXPECT_EQ(sliderPosition(control(redSlider)), 60);
    EXPECT_EQ(sliderPosition(control(greenSlider)), 40);
    EXPECT_EQ(sliderPosition(control(blueSlider)), 50);
    EXPECT_EQ(windowText(control(colourGroup)), L"颜色调节[R:10,G:-10,B:0]");
    EXPECT_LE(rampDistance(readDisplayRamp(), night()), displayTolerance);

    run = command(L"--status");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(withoutBacklight(run.output),
              "display \\\\.\\DISPLAY1 adjusted=refused brightness=-30 red=10 green=-10 blue=0 ramp=read"
              " number=1 correction=0 left-alone=no\r\n"
              "options saved-colour=0,0,0 auto-start=no auto-load=no\r\n"
              "extra-dimming level=0\r\n"
              "schedule enabled=no period=day next=none\r\n"
              "colour-temperature kelvin=6500\r\n"
              "pause active=no reason=none program=none displays=none until=none\r\n");

    run = command(L"--show");
    EXPECT_EQ(run.exitCode, 0u);
    pumpFor(300);
    EXPECT_TRUE(IsWindowVisible(window) && !IsIconic(window)) << "shown, as 显示 does";

    run = command(L"--exit");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, "程序已关闭，屏幕已恢复原来的伽马曲线\r\n");
    EXPECT_EQ(app.waitForExit(), 0u);
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance) << "the ramp it found is back";
    EXPECT_FALSE(exists(recordFile()));

    run = command(L"--status");
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.output, "程序没有在运行\r\n");
}

// A menu's loop still delivers the record another start sends: a command is
// carried out while the tray menu or the system menu is open, and --exit ends
// the menu and the program. (Wine's tray opens the menu here only while the
// window is hidden.)
TEST_F(CommandLine, CommandsAreCarriedOutWhileAMenuIsOpen) {
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    clickMinimiseButton(window);
    ASSERT_TRUE(clickTrayIcon(TrayClick::right));
    ASSERT_NE(waitForPopupMenu(), nullptr) << "the tray menu";
    CommandRun run = command(L"--night");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, "已切换到夜间模式\r\n");
    expectNightInTheWindow();
    EXPECT_NE(waitForPopupMenu(100), nullptr) << "the menu still open";
    takeScreenshot("command_while_tray_menu_open");
    pressKey(VK_ESCAPE);
    ASSERT_TRUE(menuGone()) << "Escape closes it";

    EXPECT_EQ(command(L"--show").exitCode, 0u);
    SetForegroundWindow(window);
    pressKeys({VK_MENU, VK_SPACE});
    ASSERT_NE(waitForPopupMenu(), nullptr) << "the system menu";
    run = command(L"--brightness -10");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(sliderPosition(control(brightnessSlider)), 90);
    takeScreenshot("command_while_system_menu_open");
    pressKey(VK_ESCAPE);
    ASSERT_TRUE(menuGone());

    clickMinimiseButton(window);
    ASSERT_TRUE(clickTrayIcon(TrayClick::right));
    ASSERT_NE(waitForPopupMenu(), nullptr) << "the tray menu again";
    run = command(L"--exit");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, "程序已关闭，屏幕已恢复原来的伽马曲线\r\n");
    EXPECT_EQ(app.waitForExit(), 0u);
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance) << "the ramp it found is back";
}

// Each row of a ramp times its factor, truncated.
Ramp timesFactors(const Ramp& ramp, double red, double green, double blue) {
    const double factors[3] = {red, green, blue};
    Ramp result{};
    for (int i = 0; i < 768; ++i) result[i] = static_cast<std::uint16_t>(ramp[i] * factors[i / 256]);
    return result;
}

// Wine takes a warmed ramp (its check looks at a row's black level and shape,
// which a factor keeps); Alt+F9 is Normal, which warms nothing.
TEST_F(CommandLine, TemperatureWarmsTheScreenAndAltF9TakesItBack) {
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    CommandRun run = command(L"--temperature 3400");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, "色温已设为 3400 K\r\n");
    // The blackbody's white point at 3400 K in signal terms, to three places:
    // within one 8-bit step, and the 33 the places leave out at the top.
    const Ramp warm = timesFactors(captured, 1.0, 0.784, 0.522);
    const Ramp shown = readDisplayRamp();
    EXPECT_LE(rampDistance(shown, warm), displayTolerance + 33) << "the captured ramp times (1, 0.784, 0.522)";
    EXPECT_EQ(sliderPosition(control(brightnessSlider)), 100) << "the sliders stay";
    run = command(L"--status");
    EXPECT_NE(run.output.find("adjusted=yes brightness=0 red=0 green=0 blue=0"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\r\ncolour-temperature kelvin=3400\r\n"), std::string::npos) << run.output;

    run = command(L"--temperature 1899");
    EXPECT_EQ(run.exitCode, 2u);
    EXPECT_LE(rampDistance(readDisplayRamp(), shown), displayTolerance) << "bad usage changes nothing";

    SetForegroundWindow(window);
    pumpFor(200);
    pressKeys({VK_MENU, VK_F9});
    pumpFor(500);
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance) << "Alt+F9: the captured ramp";
    run = command(L"--status");
    EXPECT_NE(run.output.find("adjusted=no"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\r\ncolour-temperature kelvin=6500\r\n"), std::string::npos) << run.output;
    closeApp();
}

TEST_F(CommandLine, NightWithNothingRunningStartsTheProgramInNight) {
    CommandProcess process(app.exePath(), L"--night");
    std::string output;
    EXPECT_TRUE(process.readOutput(output, 20000)) << "a script reading the output is not held by the program";
    EXPECT_EQ(output, "程序没有在运行，已启动；已切换到夜间模式\r\n");

    window = FindWindowW(mainWindowClassName, nullptr);
    ASSERT_NE(window, nullptr);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    EXPECT_EQ(owner, process.processId()) << "the started process is the program";
    EXPECT_TRUE(IsWindowVisible(window));
    expectNightInTheWindow();

    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(process.waitForExit(), 0u);
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance);
}

// A desktop of the test's own, for as long as the test runs.
class OwnDesktop {
public:
    explicit OwnDesktop(const wchar_t* name)
        : name_(std::wstring(L"WinSta0\\") + name),
          desktop_(CreateDesktopW(name, nullptr, nullptr, 0, GENERIC_ALL, nullptr)) {}
    ~OwnDesktop() {
        if (desktop_) CloseDesktop(desktop_);
    }
    OwnDesktop(const OwnDesktop&) = delete;
    OwnDesktop& operator=(const OwnDesktop&) = delete;
    bool made() const { return desktop_ != nullptr; }
    const wchar_t* name() const { return name_.c_str(); }

private:
    std::wstring name_;
    HDESK desktop_;
};

// Under Wine the first window on a desktop with no window yet starts that
// desktop's own process, which gets the standard error of the process that
// needed it and lives as long as that desktop has windows. The driver's own
// desktop has had it since the driver started: a desktop of the test's own
// is one where the program comes first, as when a script starts it alone.
TEST_F(CommandLine, AScriptReadingAStartedProgramIsNotHeldByIt) {
    const OwnDesktop desktop(L"script");
    ASSERT_TRUE(desktop.made());
    CommandProcess program(app.exePath(), L"--night", true, desktop.name());
    std::string output;
    EXPECT_TRUE(program.readOutput(output, 20000)) << "the output ends while the program runs";
    EXPECT_EQ(output, "程序没有在运行，已启动；已切换到夜间模式\r\n");
    EXPECT_TRUE(program.running()) << "it is the program, and runs on";
    EXPECT_LE(rampDistance(readDisplayRamp(), night()), displayTolerance);

    // Its window is on that desktop: so is the command that closes it.
    CommandProcess exit(app.exePath(), L"--exit", true, desktop.name());
    std::string answer;
    EXPECT_TRUE(exit.readOutput(answer));
    EXPECT_EQ(answer, "程序已关闭，屏幕已恢复原来的伽马曲线\r\n");
    EXPECT_EQ(exit.waitForExit(), 0u);
    EXPECT_EQ(program.waitForExit(), 0u);
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance);
}

TEST_F(CommandLine, RestoreAfterAKillPutsTheOriginalBackWithNothingRunning) {
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    pressButton(control(nightButton));
    app.kill();
    ASSERT_LE(rampDistance(readDisplayRamp(), night()), displayTolerance) << "a kill leaves Night";
    ASSERT_TRUE(exists(recordFile()));

    CommandRun run = command(L"--restore");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, "\\\\.\\DISPLAY1：已恢复原来的伽马曲线\r\n恢复记录已删除\r\n");
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance) << "the original is back";
    EXPECT_FALSE(exists(recordFile()));
    EXPECT_EQ(mainWindowCount(), 0) << "nothing started";

    run = command(L"--restore");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output.rfind("屏幕没有被本程序调整", 0), 0u) << run.output;
    EXPECT_LE(rampDistance(readDisplayRamp(), captured), displayTolerance) << "nothing written";

    run = command(L"--restore --linear");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, "\\\\.\\DISPLAY1：已写入默认（线性）伽马曲线\r\n");
    EXPECT_LE(rampDistance(readDisplayRamp(), gammaCurve(1.0)), displayTolerance);
}

TEST_F(CommandLine, BadInputExitsWithTwoAndChangesNothing) {
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    pressButton(control(nightButton));
    ASSERT_LE(rampDistance(readDisplayRamp(), night()), displayTolerance);
    const std::string settings = readSettingsFile(app);
    const struct {
        std::wstring arguments;
        std::string problem;
    } cases[] = {
        {L"--nite", "未知的命令：--nite"},
        {L"--night --game", "一次只能给一个命令：--night 和 --game"},
        {L"--brightness", "--brightness 缺少数值：需要 N"},
        {L"--color 1 2", "--color 缺少数值：需要 R G B"},
        {L"--night 7", "多余的参数：7"},
        {L"--brightness 1e3", "--brightness 的数值不是整数：1e3"},
        {L"--brightness \"\"", "--brightness 的值是空的"},
        {L"--brightness 101", "--brightness 的数值超出范围 -100..100：101"},
        {L"--exit " + std::wstring(10000, L'x'), "参数太长（10000 个字节）"},
        {L"--夜间模式", "参数只能用英文字母、数字和符号：--夜间模式"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.problem);
        const CommandRun run = command(bad.arguments);
        EXPECT_EQ(run.exitCode, 2u);
        EXPECT_EQ(run.output, bad.problem + "\r\n用法见 澄晖屏幕亮度调节器v1.0.exe --help\r\n")
            << "the problem and where the usage is, not all of it";
        EXPECT_TRUE(app.running());
        expectNightInTheWindow();
    }
    EXPECT_EQ(readSettingsFile(app), settings);
    closeApp();
}

TEST_F(CommandLine, BadUsageWithoutAConsoleShowsAMessageBox) {
    CommandProcess process(app.exePath(), L"--nite", false);
    HWND box = waitForMessageBox(nullptr, 10000);
    ASSERT_NE(box, nullptr) << "a message box";
    DWORD owner = 0;
    GetWindowThreadProcessId(box, &owner);
    EXPECT_EQ(owner, process.processId());
    const std::wstring text = messageBoxText(box);
    EXPECT_EQ(text, L"未知的命令：--nite\n用法见 澄晖屏幕亮度调节器v1.0.exe --help\n");
    EXPECT_EQ(messageBoxIcon(box), IDI_ERROR);
    takeScreenshot("command_line_bad_usage");
    dismissMessageBox(box);
    EXPECT_EQ(process.waitForExit(), 2u);
    EXPECT_EQ(mainWindowCount(), 0);
}

// A shortcut's --status with nothing running says so in a box; the program
// started while the box is open must not find the one-instance claim taken.
TEST_F(CommandLine, AStartWhileACommandsMessageBoxIsOpenBecomesTheProgram) {
    CommandProcess status(app.exePath(), L"--status", false);
    HWND box = waitForMessageBox(nullptr, 10000);
    ASSERT_NE(box, nullptr) << "a message box";
    EXPECT_EQ(messageBoxText(box).rfind(L"程序没有在运行", 0), 0u);

    startApp();
    ASSERT_FALSE(HasFatalFailure()) << "the program started while the box was open";
    dismissMessageBox(box);
    EXPECT_EQ(status.waitForExit(), 1u);
    closeApp();
}

}  // namespace
