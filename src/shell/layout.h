#pragma once
// The main window as data: its settings, its controls, its menu.
#include "platform/controls.h"

extern const WindowLayout mainWindowLayout;

const ControlLayout& layoutOf(Control control);
