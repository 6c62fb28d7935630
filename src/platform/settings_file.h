#pragma once
// The settings-file side of the seam: the executable's folder and per-key INI
// access. Implemented over GetModuleFileNameW and the private-profile API in
// platform/win32; the native test build has a file-based stand-in with the
// same per-key contract. Texts are UTF-8.
#include <string>
#include <vector>

// The folder that holds the executable, without a trailing separator.
std::string runDirectory();

// The value stored under the key; empty when the file, section or key is absent.
std::string iniRead(const std::string& file, const std::string& section, const std::string& key);

// The names of the keys in the section, in the file's order; empty when the
// file or section is absent.
std::vector<std::string> iniKeyNames(const std::string& file, const std::string& section);

// Replaces or adds one key, creating the file and the section when missing;
// every other line of the file stays as it was. False when it could not.
bool iniWrite(const std::string& file, const std::string& section, const std::string& key,
              const std::string& value);
