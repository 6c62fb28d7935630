#pragma once
// What the user sets for pauses, and its two written forms: the values of
// Save.ini's [Pause] section (Full screen exactly "Yes", Programs read as far
// as it is sound) and the settings dialog's fields. Both are read here, so a
// list of programs means the same wherever it was typed.
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t mostPausePrograms = 32;

struct PauseSettings {
    bool fullScreen = false;  // a full-screen window pauses the displays it covers
    // A window of one of these in front pauses the displays it is on: file
    // names, each once, as programList writes them ("photoshop.exe; vlc.exe").
    std::string programs;
    friend bool operator==(const PauseSettings&, const PauseSettings&) = default;
};

// A list of programs as typed, separated by ';' with blanks around them
// allowed: the sound names, in their order and each once, as the list
// writes them; and what was left out, each said in a few words and separated
// by "；" (empty when nothing was): a path, an empty name, a name no file
// can have, the names beyond the 32nd.
struct ProgramList {
    std::string names;
    std::string faults;
};
ProgramList readProgramList(std::string_view text);

// Whether the list (as readProgramList writes it) names the program. File
// names are compared as Windows compares them, without regard to case (of A..Z).
bool listsProgram(std::string_view list, std::string_view program);
