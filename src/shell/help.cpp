#include "shell/help.h"

#include "platform/toolkit.h"

void showUsageHelp() {
    messageBox("本软件小巧，操作简单！使用方法如下：\r\n"
               "亮度调节：直接拖动亮度整体调节以便改变屏幕亮暗值，往左边调会变暗，往右边调会变亮。\r\n"
               "色彩调节：R(红)、G(绿)、B(蓝)分为三种颜色，三个颜色通道的变化以及它们相互之间的叠加来得到各式各样的颜色。\r\n"
               "所以，你将它们调到不同的位置得出的色彩也会有所不同，请根据你屏幕色彩而定。",
               MessageBoxKind::information, "使用帮助");
}
