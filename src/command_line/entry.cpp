#include "command_line/entry.h"

#include <algorithm>
#include <utility>

#include "command_line/record.h"
#include "command_line/restore.h"
#include "platform/command_line.h"
#include "platform/instance.h"
#include "platform/system.h"
#include "platform/toolkit.h"

namespace {

// The executable's own name, as the user started it: for the usage and the boxes' title.
std::string programFileName() {
    const std::string path = executablePath();
    return path.substr(path.find_last_of("\\/") + 1);
}

std::string boxTitle() {
    const std::string name = programFileName();
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

UsageLayout layoutFor(const CommandLineRun& run) {
    return run.console ? UsageLayout::aligned : UsageLayout::tabbed;
}

// After the line naming a problem with the input: where the usage is, rather
// than all of it, which would bury that line.
std::string usageHint() {
    return "用法见 " + programFileName() + " --help\n";
}

// To the console when there is one; otherwise an error, or a text that is the
// command's point, in a message box, and a plain success says nothing.
void tellUser(const CommandReply& reply, bool console, bool showsAnswer) {
    if (console) {
        writeStarterConsole(reply.text, reply.exitCode == exitDone ? ConsoleStream::output : ConsoleStream::errors);
    } else if (reply.exitCode != exitDone) {
        messageBox(reply.text, MessageBoxKind::error, boxTitle());
    } else if (showsAnswer) {
        messageBox(reply.text, MessageBoxKind::information, boxTitle());
    }
}

// Every way out of a process that does not become the program. The claim goes
// before the user is told anything: a start made while a message box of this
// one is open must find it free, or it would find no window and end silently.
CommandLineRun finished(CommandLineRun run, const CommandReply& reply, bool showsAnswer) {
    releaseSingleInstance();
    tellUser(reply, run.console, showsAnswer);
    run.exitCode = reply.exitCode;
    return run;
}

}  // namespace

CommandLineRun runCommandLine(const std::vector<std::string>& arguments) {
    CommandLineRun run;
    run.console = attachStarterConsole();
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    if (!parsed.command) {
        const std::string problem = parsed.problem.empty() ? "没有命令" : parsed.problem;
        return finished(run, {exitBadUsage, problem + "\n" + usageHint()}, false);
    }
    run.command = *parsed.command;
    const CommandRow& row = *rowOf(run.command.kind);
    if (row.reach == Reach::here) return finished(run, {exitDone, usageText(programFileName(), layoutFor(run))}, true);

    // Claimed before anything else, so that no copy starts meanwhile; held by
    // a process that becomes the program, and by --restore alone while it
    // works on the displays.
    if (!anotherCopyRuns(claimSingleInstance())) {
        switch (row.reach) {
        case Reach::program: run.startsProgram = true; return run;
        case Reach::programOrHere: return finished(run, restoreWithoutProgram(run.command.flag), row.showsAnswer);
        case Reach::runningProgram:
        case Reach::here: break;
        }
        return finished(run, {exitFailed, "程序没有在运行\n"}, false);
    }
    const std::optional<std::vector<std::uint8_t>> answer =
        sendToRunningProgram(encodeRequest(run.command), answerWaitMilliseconds);
    std::optional<CommandReply> reply = answer ? decodeReply(*answer) : std::nullopt;
    // Bad input only the running program can tell (a display it does not
    // have, with those it has) is answered as bad input here is.
    if (reply && reply->exitCode == exitBadUsage) reply->text += usageHint();
    if (!reply) {
        return finished(run,
                        {exitFailed, "正在运行的程序没有在 " + std::to_string(answerWaitMilliseconds / 1000) +
                                         " 秒内答复，命令可能没有执行\n"},
                        false);
    }
    return finished(run, *reply, row.showsAnswer);
}

void carryOutAtStart(CommandTarget& target, const CommandLineRun& run) {
    CommandReply reply = carryOutCommand(target, run.command);
    reply.text = "程序没有在运行，已启动；" + reply.text;
    tellUser(reply, run.console, false);
    if (run.console) releaseStarterConsole();
}

void tellBacklightAsksNotKept(Backlights& backlights, const DisplaySet& displays) {
    for (const BacklightAskNotKept& ask : std::exchange(backlights.asksNotKept, {})) {
        const auto display = std::find_if(displays.displays.begin(), displays.displays.end(),
                                          [&](const Display& each) { return each.key == ask.displayKey; });
        const std::string title =
            display != displays.displays.end() ? displayTitle(displays, *display) : "显示器（" + ask.displayName + "）";
        messageBox(title + "的背光没有设为 " + std::to_string(ask.percent) + "%：" + backlightUnreachableReason(ask.why),
                   MessageBoxKind::error, boxTitle());
    }
}
