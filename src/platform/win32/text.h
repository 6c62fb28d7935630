#pragma once
// The logic speaks UTF-8; Windows speaks UTF-16.
#include <string>
#include <string_view>

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// The full path of the running executable, however long.
std::wstring moduleFilePath();
