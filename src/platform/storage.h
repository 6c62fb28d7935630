#pragma once
// Small files of the program's own, outside the settings file: the user's
// local application-data folder and whole-file reads and atomic replacement.
// Implemented over SHGetKnownFolderPath and MoveFileExW in platform/win32, and
// in memory by the fake. Texts are UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The folder of that name in the user's local application data, whether or not
// it exists yet; empty when there is no such place.
std::string localDataFolder(const std::string& folderName);

// The program's own files are a few kilobytes: a larger one is not one of them.
inline constexpr std::size_t largestOwnFile = std::size_t{1} << 20;

struct FileContents {
    enum class State {
        read,        // bytes holds it
        absent,      // nothing at the path
        unreadable,  // there, but cannot be read now (held open by another program, a folder not ready)
        tooLarge,    // larger than largestOwnFile: not read
        folder,      // a folder stands at the path
    } state = State::absent;
    std::vector<std::uint8_t> bytes;  // when read
};
FileContents readWholeFile(const std::string& path);

// Writes the bytes to a temporary file beside the path, flushes it to the disk,
// then puts it in the path's place in one step: a reader sees the old file or
// the new one, never a part. The path's folder is made when missing. False
// when the file could not be put in place (a folder in its way, no right to
// write, a full disk).
bool replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Removes a file; a folder at the path is left as it is.
void removeFile(const std::string& path);
