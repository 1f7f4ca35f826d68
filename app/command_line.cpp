#include "command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "size_option.h"
#include "timeline.h"

const char commandLineUsage[] =
    "Usage: orbidane [options]\n"
    "Plays the Orbidane demo. Without options the setup dialog comes first; any option below\n"
    "but --help and --version starts the presentation at once (800 x 450, windowed, high quality\n"
    "and music on unless said otherwise).\n"
    "\n"
    "  --size WxH      window size in pixels (fullscreen: a mode the display has)\n"
    "  --fullscreen    switch the display to that size\n"
    "  --low           low picture quality\n"
    "  --no-music      without the soundtrack\n"
    "  --start T       begin at demo time T seconds (0 to 500)\n"
    "  --benchmark     play a few seconds of every scene at a fixed step, without music, and\n"
    "                  print the frame times (takes --size, --low, --fullscreen)\n"
    "  --load-times    say where the time from Start to the first frame went (standard error)\n"
    "  --help          this text\n"
    "  --version       the program's version\n"
    "\n"
    "Keys: Escape ends, Space pauses and resumes, Left and Right seek 10 s, Home goes back to\n"
    "the start.\n";

namespace {

CommandLine failure(const std::string& error)
{
    CommandLine line;
    line.action = CommandLine::Action::Error;
    line.error = error;
    return line;
}

bool parseSeconds(const char* text, float& seconds)
{
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || errno != 0 || !std::isfinite(value))
        return false;
    seconds = static_cast<float>(value);
    return true;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv)
{
    CommandLine line;
    bool sawBenchmarkOnlyOption = false;  // --start and --no-music mean nothing there
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "--version") {
            line.action = option == "--help" ? CommandLine::Action::Help : CommandLine::Action::Version;
            return line;
        }
        if (option == "--fullscreen") {
            line.fullscreen = true;
        } else if (option == "--low") {
            line.lowQuality = true;
        } else if (option == "--no-music") {
            line.musicOn = false;
            sawBenchmarkOnlyOption = true;
        } else if (option == "--benchmark") {
            line.benchmark = true;
        } else if (option == "--load-times") {
            line.reportLoadTimes = true;
            continue;  // a report, not a setting: the dialog still comes first
        } else if (option == "--size" || option == "--start") {
            if (i + 1 >= argc)
                return failure(option + " needs a value");
            const char* value = argv[++i];
            if (option == "--size" && parseSize(value, line.width, line.height) != SizeParse::Ok)
                return failure("--size needs WIDTHxHEIGHT between 1x1 and " + std::to_string(MaxSide) + "x" +
                               std::to_string(MaxSide) + ", not '" + value + "'");
            if (option == "--start") {
                if (!parseSeconds(value, line.start))
                    return failure(std::string("--start needs a number of seconds, not '") + value + "'");
                if (line.start < 0.0f || line.start > TimelineEnd)
                    return failure(std::string("--start must be between 0 and 500 seconds, not '") + value + "'");
                sawBenchmarkOnlyOption = true;
            }
        } else {
            return failure("unknown option '" + option + "'");
        }
        line.skipDialog = true;
    }
    if (line.benchmark && sawBenchmarkOnlyOption)
        return failure("--benchmark plays without music from its own times: no --start or --no-music");
    if (line.benchmark)
        line.musicOn = false;
    return line;
}
