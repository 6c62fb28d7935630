#pragma once
// Save.ini's [Pause] section, read and written as the texts it holds. What
// the texts mean is decided by the pause (pause/pause_settings.h).
#include <string>

inline constexpr const char* pauseSection = "Pause";
inline constexpr const char* pauseFullScreenKey = "Full screen";
inline constexpr const char* pauseProgramsKey = "Programs";

struct StoredPause {
    std::string fullScreen;  // "Yes": full-screen programs pause the displays they cover
    std::string programs;    // file names separated by ';'
};

StoredPause readStoredPause();
// Both keys, each tried whatever the other gave; whether both reached the file.
bool writeStoredPause(const StoredPause& stored);
