#pragma once
#include <windows.h>

#include <string>

// Saves a PNG of the whole X screen under the build's screenshot folder.
void takeScreenshot(const std::string& name);
// The same of one window only, as far as it lies on the screen.
void takeScreenshot(const std::string& name, HWND window);
