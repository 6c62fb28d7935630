#include "shell/options.h"

#include "controller/settings_notice.h"
#include "integration/autostart.h"
#include "integration/settings.h"
#include "platform/toolkit.h"

namespace {

const std::string messageTitle = "开机自动运行";
const std::string succeeded = "设置成功，下次开机自动运行本软件";
const std::string failed =
    "设置失败，设置开机自动运行过程中杀毒软件会阻止，请点击允许即可。\r\n"
    "如果还是设置失败，请关闭软件重新运行再尝试设置自动运行！";

}  // namespace

// The box has already changed its tick when this runs.
void onAutoStartToggled(SettingsNotice& notice) {
    const std::string name = getTitle();
    if (!getChecked(Control::autoStartBox)) {
        removeStartWithSystem(name);
        return;
    }
    if (registerStartWithSystem(name)) {
        messageBox(succeeded, MessageBoxKind::information, messageTitle);
        reportUnsavedSettings(notice, writeStartsWithSystem(true));
    } else {
        messageBox(failed, MessageBoxKind::error, messageTitle);
        const bool saved = writeStartsWithSystem(false);
        setChecked(Control::autoStartBox, false);
        reportUnsavedSettings(notice, saved);
    }
}
