/*
 * Runs one table of INI cases through the settings-file seam. Each case lays down a file's bytes
 * or leaves no file, optionally makes one iniWrite, and then checks what iniRead returns. After a
 * write into an existing file, it also checks that every other old line is still there, in order.
 * iniCases holds the table, and iniFileContent with normalisedIniLines turns the written file back
 * into comparable lines. runIniCase drives a case given two spellings of the same path, one for
 * the seam and one for this program's own streams.
 */
#pragma once
// One table of INI cases for the settings-file seam, run natively against the
// file-based stand-in and under Wine against the real private-profile API, so
// that the stand-in keeps the contract the program relies on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/settings_file.h"

// One expected read. An empty expected string stands for a missing file, section or key alike,
// since iniRead returns an empty string in each of those cases.
struct IniRead {
    const char* section;
    const char* key;
    const char* expected;
};

// The trailing fields default to nullptr so a case may stop after reads. runIniCase makes a write
// only when writeSection is set, and then passes writeKey and writeValue as they stand.
struct IniCase {
    const char* name;
    const char* before;  // the file's bytes; nullptr: no file
    const char* writeSection = nullptr;  // nullptr: no write
    const char* writeKey = nullptr;
    const char* writeValue = nullptr;
    std::vector<IniRead> reads;  // after the write
    // Compared against old lines in their normalised form, e.g. "G=3" for a stored "G=3\r\n". A
    // write that adds a key leaves this null, since no old line may vanish.
    const char* replacedLine = nullptr;  // the one line of `before` the write may change
};

// Built once, on the first call, as a function-local static, so every caller shares the same
// vector.
inline const std::vector<IniCase>& iniCases() {
    static const std::vector<IniCase> cases = {
        {"NoFile", nullptr, nullptr, nullptr, nullptr, {{"Color values", "R", ""}}},
        {"MissingSection", "[Automatic]\r\nAutomatic operation=Yes\r\n", nullptr, nullptr, nullptr,
         {{"Color values", "R", ""}, {"Automatic", "Automatic operation", "Yes"}}},
        {"MissingKey", "[Color values]\r\nR=-12\r\n", nullptr, nullptr, nullptr,
         {{"Color values", "G", ""}, {"Color values", "R", "-12"}}},
        {"NamesIgnoreCase", "[color VALUES]\r\nr=7\r\n", nullptr, nullptr, nullptr, {{"Color values", "R", "7"}}},
        {"BlanksAroundKeysAndValues", "[Color values]\r\n  R  =  -12  \r\n", nullptr, nullptr, nullptr,
         {{"Color values", "R", "-12"}}},
        {"QuotesAroundAValue", "[Automatic]\r\nAutomatically loaded=\"Yes\"\r\n", nullptr, nullptr, nullptr,
         {{"Automatic", "Automatically loaded", "Yes"}}},
        {"LowerCaseYesStaysAsWritten", "[Automatic]\r\nAutomatically loaded=yes\r\n", nullptr, nullptr, nullptr,
         {{"Automatic", "Automatically loaded", "yes"}}},
        {"LinesWithoutEquals", "[Color values]\r\nthis line has no equals sign\r\nG=5\r\n", nullptr, nullptr,
         nullptr, {{"Color values", "G", "5"}}},
        {"EqualsInsideTheValue", "[Color values]\r\nR=1=2\r\n", nullptr, nullptr, nullptr,
         {{"Color values", "R", "1=2"}}},
        {"DuplicateKeyFirstWins", "[Color values]\r\nR=1\r\nR=2\r\n", nullptr, nullptr, nullptr,
         {{"Color values", "R", "1"}}},
        {"DuplicateSectionFirstWins", "[Color values]\r\nR=1\r\n[Color values]\r\nR=2\r\n", nullptr, nullptr,
         nullptr, {{"Color values", "R", "1"}}},
        {"OnlyTheFirstOfDuplicateSectionsIsRead", "[Color values]\r\nR=1\r\n[Color values]\r\nG=2\r\n", nullptr,
         nullptr, nullptr, {{"Color values", "R", "1"}, {"Color values", "G", ""}}},
        {"UnixLineEnds", "[Color values]\nR=4\nG=6\n", nullptr, nullptr, nullptr,
         {{"Color values", "R", "4"}, {"Color values", "G", "6"}}},
        {"WriteCreatesTheFileAndTheSection", nullptr, "Automatic", "Automatic operation", "No",
         {{"Automatic", "Automatic operation", "No"}, {"Automatic", "Automatically loaded", ""},
          {"Color values", "R", ""}}},
        {"WriteAddsAKeyAndKeepsTheRest",
         "[Color values]\r\nR=-12\r\n\r\n[Automatic]\r\nAutomatic operation=Yes\r\n", "Color values", "G", "5",
         {{"Color values", "R", "-12"}, {"Color values", "G", "5"}, {"Automatic", "Automatic operation", "Yes"}}},
        {"WriteReplacesOnlyItsKey", "[Color values]\r\nR=-12\r\nG=3\r\nB=9\r\n[Other]\r\nx=y\r\n", "Color values",
         "G", "40",
         {{"Color values", "R", "-12"}, {"Color values", "G", "40"}, {"Color values", "B", "9"},
          {"Other", "x", "y"}},
         "G=3"},
        {"WriteAppendsANewSection", "[Other]\r\nx=y\r\n", "Automatic", "Automatically loaded", "Yes",
         {{"Other", "x", "y"}, {"Automatic", "Automatically loaded", "Yes"}}},
        {"WriteFindsTheKeyWhateverItsCase", "[color values]\r\nr=1\r\ng=2\r\n", "Color values", "R", "-3",
         {{"Color values", "R", "-3"}, {"Color values", "G", "2"}}, "r=1"},
        {"WriteIntoTheFirstOfDuplicateSections", "[Color values]\r\nR=1\r\n[Color values]\r\nR=2\r\n",
         "Color values", "R", "8", {{"Color values", "R", "8"}}, "R=1"},
    };
    return cases;
}

// Reads the file in binary so CR LF pairs reach normalisedIniLines unchanged. A missing file
// yields an empty string.
inline std::string iniFileContent(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The non-blank lines of a file, with blanks around names and values dropped.
inline std::vector<std::string> normalisedIniLines(const std::string& content) {
    std::vector<std::string> lines;
    std::istringstream in(content);
    std::string line;
    auto trim = [](const std::string& text) {
        std::size_t first = text.find_first_not_of(" \t\r");
        return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
    };
    // getline splits on LF only, so a trailing CR is left for trim to drop. Only the first equals
    // sign splits, so "  R  =  -12  " becomes "R=-12" while "R=1=2" stays "R=1=2".
    while (std::getline(in, line)) {
        std::size_t equals = line.find('=');
        std::string normal = equals == std::string::npos ? trim(line)
                                                         : trim(line.substr(0, equals)) + "=" + trim(line.substr(equals + 1));
        if (!normal.empty()) lines.push_back(normal);
    }
    return lines;
}

// path: where the case's Save.ini goes, in the form the seam takes; localPath:
// the same file for this program's own file streams.
inline void runIniCase(const IniCase& c, const std::string& path, const std::string& localPath) {
    // Removes any file a previous case left, so a case with no before really starts without a
    // file.
    std::remove(localPath.c_str());
    if (c.before) std::ofstream(localPath, std::ios::binary) << c.before;
    if (c.writeSection) iniWrite(path, c.writeSection, c.writeKey, c.writeValue);
    for (const IniRead& read : c.reads)
        EXPECT_EQ(iniRead(path, read.section, read.key), read.expected) << "[" << read.section << "] " << read.key;
    // The order check runs only when there is both an old file and a write: with no file nothing
    // must be kept, and with no write the file is untouched.
    if (c.before && c.writeSection) {
        // Every other line survives the write, in its order.
        std::vector<std::string> after = normalisedIniLines(iniFileContent(localPath));
        std::size_t at = 0;
        for (const std::string& line : normalisedIniLines(c.before)) {
            // Skips every old line equal to replacedLine. In WriteIntoTheFirstOfDuplicateSections
            // the other line, R=2, differs from "R=1", so it is still required.
            if (c.replacedLine && line == c.replacedLine) continue;
            while (at < after.size() && after[at] != line) ++at;
            EXPECT_LT(at, after.size()) << "the line \"" << line << "\" is kept";
            ++at;  // a line that stands twice must be found twice
        }
    }
}
