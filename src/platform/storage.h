#pragma once
// Small files of the program's own, outside the settings file: the user's
// local application-data folder and whole-file reads and atomic replacement.
// Implemented over SHGetKnownFolderPath and MoveFileExW in platform/win32, and
// in memory by the fake. Texts are UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The folder of that name in the user's local application data, whether or not
// it exists yet; empty when there is no such place.
std::string localDataFolder(const std::string& folderName);

// The file's bytes; nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path);

// Writes the bytes to a temporary file beside the path, flushes it to the disk,
// then puts it in the path's place in one step: a reader sees the old file or
// the new one, never a part. The path's folder is made when missing.
bool replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

void removeFile(const std::string& path);
