#include "controller/settings_notice.h"

#include "integration/settings.h"
#include "platform/toolkit.h"

void reportUnsavedSettings(SettingsNotice& notice, bool saved) {
    if (saved || notice.shown) return;
    notice.shown = true;
    messageBox("设置无法保存到以下文件：\r\n" + settingsPath() +
                   "\r\n\r\n请检查该文件是否只读，或所在文件夹是否允许写入。"
                   "本次运行中的调节照常有效，但更改的设置不会保留到下次启动。",
               MessageBoxKind::warning, "设置未保存");
}
