#include "integration/autostart.h"

#include "platform/system.h"

namespace {

const std::string shortcutDescription = "点击直接启动澄晖屏幕亮度调节器，如不用可删除";

}  // namespace

// The running executable itself: a path built from the window title would name
// a file that does not exist whenever the executable carries another name.
std::string programExePath() {
    return executablePath();
}

bool registerStartWithSystem(const std::string& title) {
    return registerAutoStart(title, programExePath());
}

void removeStartWithSystem(const std::string& title) {
    removeAutoStart(title);
}

void createDesktopShortcut(const std::string& title) {
    const std::string desktop = desktopFolderPath();
    // Without a desktop folder the link would land in the root of the drive.
    if (desktop.empty()) return;
    createShortcut(desktop + "\\" + title + ".lnk", programExePath(), shortcutDescription);
}
