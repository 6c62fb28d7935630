#pragma once
#include <string>

// Saves a PNG of the whole X screen under the build's screenshot folder.
void takeScreenshot(const std::string& name);
