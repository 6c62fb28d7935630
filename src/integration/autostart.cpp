#include "integration/autostart.h"

#include "integration/settings.h"
#include "platform/system.h"
#include "platform/toolkit.h"

namespace {

const std::string messageTitle = "开机自动运行";
const std::string succeeded = "设置成功，下次开机自动运行本软件";
const std::string failed =
    "设置失败，设置开机自动运行过程中杀毒软件会阻止，请点击允许即可。\r\n"
    "如果还是设置失败，请关闭软件重新运行再尝试设置自动运行！";
const std::string shortcutDescription = "点击直接启动澄晖屏幕亮度调节器，如不用可删除";

}  // namespace

// The running executable itself: a path built from the window title would name
// a file that does not exist whenever the executable carries another name.
std::string programExePath() {
    return executablePath();
}

void onAutoStartToggled() {
    const std::string name = getTitle();
    if (!getChecked(Control::选择框1)) {
        removeAutoStart(name);
        return;
    }
    if (registerAutoStart(name, programExePath(), 0)) {
        messageBox(succeeded, messageBoxInformation, messageTitle);
        writeSetting(automaticSection, automaticOperationKey, "Yes");
    } else {
        messageBox(failed, messageBoxError, messageTitle);
        writeSetting(automaticSection, automaticOperationKey, "No");
        setChecked(Control::选择框1, 0);
    }
}

void createDesktopShortcut() {
    const std::string desktop = desktopFolderPath();
    // Without a desktop folder the link would land in the root of the drive.
    if (desktop.empty()) return;
    createShortcut(desktop + "\\" + getTitle() + ".lnk", programExePath(), shortcutDescription);
}
