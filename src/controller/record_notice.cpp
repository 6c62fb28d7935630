#include "controller/record_notice.h"

#include "platform/toolkit.h"

void reportUnstoredRecord(RecordNotice& notice, const DisplaySet& displays) {
    if (!displays.recordNotStored || notice.shown) return;
    notice.shown = true;
    messageBox("屏幕原始的伽马曲线无法记录到以下文件：\r\n" + displays.recordPath +
                   "\r\n\r\n请检查该位置是否被同名的文件夹占用，或所在文件夹是否允许写入。"
                   "本次运行中的调节照常有效，正常关闭时屏幕也会恢复原来的色彩；"
                   "但如果本软件被强行结束，下次启动时将无法自动恢复。",
               MessageBoxKind::warning, "原始伽马曲线未记录");
}
