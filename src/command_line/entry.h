#pragma once
// A start of the program with a command: read it, hand it to the running
// program (or do it here when that is the command's way), tell the user, and
// say how it ended. A process that hands a command over reads and writes no
// display, settings file, registry entry or shortcut.
#include <string>
#include <vector>

#include "command_line/carry_out.h"
#include "command_line/commands.h"

// How long the running program has to take a command and answer.
inline constexpr unsigned answerWaitMilliseconds = 5000;

struct CommandLineRun {
    // Nothing runs and the command changes the screen: this process has the
    // one-instance claim and goes on as the program, which carries it out.
    bool startsProgram = false;
    Command command;
    bool console = false;  // printed to the starter's console
    int exitCode = exitDone;
};

// With at least one argument. Unless it starts the program, the process has
// let go of the one-instance claim and has nothing left to do but exit with
// the run's code.
CommandLineRun runCommandLine(const std::vector<std::string>& arguments);

// In the program this process became, once its window is there: the command is
// carried out as if handed over, the user told, and the console let go.
void carryOutAtStart(CommandTarget& target, const CommandLineRun& run);

// A level a command asked of a display while its monitors were still being
// looked for ("将设为 N%…找到后设置"), which none of them took once the search
// ended: said once each, in a message box, as a failure with no console is.
void tellBacklightAsksNotKept(Backlights& backlights, const DisplaySet& displays);
