// orbidane-flashcheck: reads raw RGB frames (as `orbidane-capture --raw -` writes them) from
// standard input and checks them against the general-flash, red-flash and pattern thresholds.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/size_option.h"
#include "tools/flashcheck/flash_rules.h"
#include "tools/tool_options.h"

namespace {

// The line format promised here is produced by describe, and the verdict and exit status by the
// end of main, so they must change together.
constexpr const char* Usage =
    "Usage: orbidane-capture --from A --to B --size WxH --raw - | orbidane-flashcheck --size WxH [options]\n"
    "Reads frames of WxH RGB pixels, three bytes each, from standard input and checks them\n"
    "against the general-flash, red-flash and pattern thresholds, each frame seen as it would\n"
    "fill a 1024 x 768 screen: more than three flashes in any one second over a quarter of a\n"
    "10-degree field (341 x 256 pixels of that screen), or a pattern swapping its light and\n"
    "dark parts as often, fail. Prints one line per failing span, \"RULE FROM TO area A\n"
    "transitions N\" (seconds, the largest share of a field flashing, the most transitions of\n"
    "one field in a second), then \"passes\" (exit 0) or \"fails\" (exit 1).\n"
    "\n"
    "  --size WxH         frame size in pixels (required)\n"
    "  --fps N            frames per second of the input (default 60)\n"
    "  --start T          demo time of the first frame, for the times printed (default 0)\n"
    "  --report-from T    check only the seconds that end at T or later; earlier frames bring\n"
    "                     the state up to date, for a range checked in parts (default: --start)\n"
    "  --help             this text\n";

constexpr const char* ToolName = "orbidane-flashcheck";

// Marked as not returning, so main calls it as a plain statement and the code after a check relies
// on that check having held.
[[noreturn]] void fail(const std::string& message)
{
    tool::fail(ToolName, message);
}

double number(const char* option, const char* text)
{
    return tool::number(ToolName, option, text);
}

}  // namespace

int main(int argc, char** argv)
{
    int width = 0;
    int height = 0;
    int fps = 60;
    double start = 0.0;
    double reportFrom = -1.0;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Tested before the value check because it is the one option that takes no value.
        if (option == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (i + 1 >= argc)
            fail(option + " needs a value (see --help)");
        // Steps over the value so that the loop does not read it as an option. An unknown option
        // therefore takes a value too before it is rejected.
        const char* value = argv[++i];
        if (option == "--size") {
            if (parseSize(value, width, height) != SizeParse::Ok)
                fail("--size needs WIDTHxHEIGHT " + sizeBounds() + ", not '" + value + "'");
        } else if (option == "--fps") {
            // The rate must be at least 1: FlashChecker requires it and describe divides by it.
            fps = tool::wholeNumber(ToolName, "--fps", value, 1, 1000);
        } else if (option == "--start") {
            start = number("--start", value);
        } else if (option == "--report-from") {
            reportFrom = number("--report-from", value);
        } else {
            fail("unknown option '" + option + "' (see --help)");
        }
    }
    // Width is still 0 when no --size was given, and the buffer and the checker below both need
    // real dimensions.
    if (width == 0)
        fail("--size WxH is required (see --help)");
    // Done after the loop, so --start and --report-from may come in either order. It also turns
    // the initial -1 into the default when start is 0 or later. The difference then becomes a
    // frame number: 2 and 2.5 at 60 fps give frame 30.
    if (reportFrom < start)
        reportFrom = start;

    // A period is checked from the frame it ends with, so the first one reported ends at or after
    // the time asked for.
    flashcheck::FlashChecker checker(width, height, fps, std::lround(std::ceil((reportFrom - start) * fps - 1e-6)));
    // The cast comes first so that the product is computed in size_t and not in int.
    std::vector<uint8_t> frame(static_cast<size_t>(width) * height * 3);
    for (;;) {
        // With an element size of 1 the result counts bytes, so a partial frame can be told from a
        // whole one. fread waits for a full buffer, so a short count means the end of input or an
        // error, not a slow pipe.
        const size_t got = std::fread(frame.data(), 1, frame.size(), stdin);
        if (got == 0)
            break;
        if (got < frame.size())
            fail("the input ends inside a frame (" + std::to_string(got) + " of " + std::to_string(frame.size()) +
                 " bytes): is --size the capture's?");
        // The checker reads the pixels during the call and keeps no pointer to them, so one buffer
        // serves for the whole run.
        checker.addFrame(frame.data());
    }
    // A read error also ends the loop with 0 bytes, so it must be told from the end of input
    // before a verdict is printed on part of the frames.
    if (std::ferror(stdin))
        fail(std::string("cannot read the frames: ") + std::strerror(errno));
    std::fputs(flashcheck::describe(checker.failures(), fps, start).c_str(), stdout);
    // Input with no frames has no failing span, so it prints "passes (0 frames)" and exits with 0.
    std::printf("%s (%ld frames)\n", checker.passes() ? "passes" : "fails", checker.frames());
    return checker.passes() ? 0 : 1;
}
