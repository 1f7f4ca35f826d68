// Entry point: the command line, then one run of the demo, frame by frame, until Escape, close or
// the end of the run (or the benchmark).
#include <cstdio>

#include "app/command_line.h"
#include "app/demo_run.h"
#include "platform/platform.h"

namespace {

// Help, the version, or a run the user ended or that ran to its end (dialog Exit, Escape, close,
// end of presentation); a failure in the run gives 1 (DemoRun::exitCode).
constexpr int ExitChosen = 0;
// A command line the program cannot take.
constexpr int ExitUsage = 2;

}  // namespace

int main(int argc, char** argv)
{
    platform::prepareProcess(argc, argv);
    // The diagnostics reach a log line by line where the C library can (Microsoft's treats line
    // buffering as full buffering and needs a real size): the lines that must show at once are
    // flushed where they are written.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    const CommandLine line = parseCommandLine(argc, argv);
    switch (line.action) {
    case CommandLine::Action::Help:
        std::fputs(commandLineUsage().c_str(), stdout);
        return ExitChosen;
    case CommandLine::Action::Version:
        std::printf("orbidane %s\n", ORBIDANE_VERSION);
        return ExitChosen;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "orbidane: %s\n%s", line.error.c_str(), commandLineUsage().c_str());
        return ExitUsage;
    case CommandLine::Action::Run:
        break;
    }
    platform::catchQuitRequests();
    platform::returnLargeBlocksWhenFreed();
    // Outlives main where the platform drives the frames after main has returned (a browser).
    static DemoRun run(line);
    platform::runFrames(DemoRun::frame, &run);
    return run.exitCode();
}
