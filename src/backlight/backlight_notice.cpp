/*
 * Warns once per run, giving the settings file's path, that a monitor's level from before the
 * program's first change could not be written to that file.
 */
#include "backlight/backlight_notice.h"

#include "integration/settings.h"
#include "platform/toolkit.h"

void reportUnkeptBacklightOriginal(Backlights& backlights) {
    if (!backlights.originalUnwritten || backlights.originalNoticeShown) return;
    backlights.originalNoticeShown = true;
    messageBox("显示器原来的背光亮度无法记录到以下文件：\r\n" + settingsPath() +
                   "\r\n\r\n请检查该文件是否只读，或所在文件夹是否允许写入。"
                   "本次运行中，“正常”和 --restore 仍会把背光恢复到原来的亮度；"
                   "但如果本软件被强行结束，之后将无法自动恢复。",
               MessageBoxKind::warning, "原始背光未记录");
}
