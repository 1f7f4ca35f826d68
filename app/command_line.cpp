/*
 * Writes the help text and turns the arguments into a CommandLine. The arguments are read from
 * left to right, a later option overwriting an earlier one of its kind, and reading ends at the
 * first mistake or at --help or --version. Options that replace the setup dialog run on to the end
 * of the loop body, where skipDialog is set; the others leave by continue and keep the dialog.
 * Conflicts with --benchmark are judged after the loop, so that the order of the options does not
 * matter.
 */
#include "app/command_line.h"

#include <cstdio>

#include "render/scaled_frame.h"
#include "scenes/timeline.h"
#include "shell/number_option.h"
#include "shell/size_option.h"

namespace {

// A limit as the messages write it: 0.1, 500.
std::string number(double value)
{
    // %g drops trailing zeros, where std::to_string would write 0.100000, and its six digits hide
    // the rounding of a float widened to double.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The usage text and the error messages take the limit from the constant that parseScale checks
// against, so they change together.
std::string minScale()
{
    return number(MinRenderScale);
}

std::string lastStart()
{
    return number(TimelineEnd);
}

}  // namespace

std::string commandLineUsage()
{
    // The same settings a CommandLine starts from, so the defaults named in the help are those
    // that apply.
    const DemoSettings& opening = openingSettings;
    // Neighbouring literals join before any + is applied, so each + has a std::string on one side.
    // The conditionals need their brackets because ?: binds more loosely than +.
    return "Usage: orbidane [options]\n"
           "Plays the Orbidane demo. Without options the setup dialog comes first; --size, --fullscreen,\n"
           "--low, --no-music, --start and --benchmark start the presentation at once instead (" +
           std::to_string(opening.width) + " x " + std::to_string(opening.height) + ",\n" +
           (opening.fullscreen ? "fullscreen" : "windowed") + ", " + (opening.lowQuality ? "low" : "high") +
           " quality and music " + (opening.musicOn ? "on" : "off") +
           " unless said otherwise).\n"
           "\n"
           "  --size WxH      window size in pixels (fullscreen: a mode the display has)\n"
           "  --fullscreen    switch the display to that size\n"
           "  --low           low picture quality\n"
           "  --no-music      without the soundtrack\n"
           "  --start T       begin at demo time T seconds (0 to " +
           lastStart() +
           ")\n"
           "  --benchmark     play a few seconds of every scene at a fixed step, without music, and\n"
           "                  print the frame times (takes --size, --low, --fullscreen, --scale)\n"
           "  --scale F       draw the frames at F (" +
           minScale() +
           " to 1) times the window's size and stretch them\n"
           "                  over it: fewer pixels for a slow graphics card (default 1)\n"
           "  --scale auto    per scene, the largest scale that holds 30 frames per second\n"
           "  --gentle        hold every part of the picture to changes too slow to flash (for viewers\n"
           "                  sensitive to flashing lights; smears fast movement)\n"
           "  --stretch S     how a frame drawn below the window's size is stretched: linear (the\n"
           "                  default) or edge (keeps clear edges sharper; costs more per frame)\n"
           "  --load-times    say where the time from Start to the first frame went (standard error)\n"
           "  --help          this text\n"
           "  --version       the program's version\n"
           "\n"
           "Keys: Escape ends, Space pauses and resumes, Left and Right seek 10 s, Home goes back to\n"
           "the start.\n";
}

namespace {

// Starts from a fresh CommandLine: whatever was read before the mistake is dropped, and only
// action and error carry news.
CommandLine failure(const std::string& error)
{
    CommandLine line;
    line.action = CommandLine::Action::Error;
    line.error = error;
    return line;
}

// Writes number only on success, so a failed parse leaves the caller's value as it was.
bool parseNumber(const char* text, float& number)
{
    double value = 0.0;
    if (!parseNumberOption(text, value))
        return false;
    number = static_cast<float>(value);
    return true;
}

// "auto" or a number from MinRenderScale to 1 (the last --scale given wins; the stretch is
// --stretch's); the reason it is neither otherwise.
std::string parseScale(const std::string& text, ScaleSetting& scale)
{
    // Clears what an earlier --scale left: "--scale auto --scale 0.5" ends as a fixed 0.5, and
    // "--scale 0.5 --scale auto" as automatic with fixed back at 1.
    scale.automatic = false;
    scale.fixed = 1.0f;
    if (text == "auto") {
        scale.automatic = true;
        return {};
    }
    if (!parseNumber(text.c_str(), scale.fixed))
        return "--scale needs a number from " + minScale() + " to 1 or auto, not '" + text + "'";
    if (scale.fixed < MinRenderScale || scale.fixed > 1.0f)
        return "--scale must be between " + minScale() + " and 1, not '" + text + "'";
    return {};
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv)
{
    CommandLine line;
    bool sawBenchmarkOnlyOption = false;  // --start and --no-music mean nothing there
    for (int i = 1; i < argc; ++i) {
        // A std::string, so that the comparisons below look at the text and not at pointers.
        const std::string option = argv[i];
        // Later arguments are not looked at: "--help --bogus" shows the help, while "--bogus
        // --help" is an error.
        if (option == "--help" || option == "--version") {
            line.action = option == "--help" ? CommandLine::Action::Help : CommandLine::Action::Version;
            return line;
        }
        if (option == "--fullscreen") {
            line.settings.fullscreen = true;
        } else if (option == "--low") {
            line.settings.lowQuality = true;
        } else if (option == "--no-music") {
            line.settings.musicOn = false;
            sawBenchmarkOnlyOption = true;
        } else if (option == "--benchmark") {
            line.benchmark = true;
        } else if (option == "--gentle") {
            line.gentle = true;
            continue;  // not one of the dialog's choices: the dialog still comes first
        } else if (option == "--load-times") {
            line.reportLoadTimes = true;
            continue;  // a report, not a setting: the dialog still comes first
        } else if (option == "--scale") {
            if (i + 1 >= argc)
                return failure("--scale needs a value");
            // The next argument is taken as the value whatever it looks like, so "--scale --low"
            // reads "--low" as the scale. The check before it keeps i inside argv.
            const std::string error = parseScale(argv[++i], line.scale);
            if (!error.empty())
                return failure(error);
            continue;  // not one of the dialog's choices: the dialog still comes first
        } else if (option == "--stretch") {
            if (i + 1 >= argc)
                return failure("--stretch needs a value");
            const std::string value = argv[++i];
            if (value != "edge" && value != "linear")
                return failure("--stretch needs edge or linear, not '" + value + "'");
            // Sets only the stretch, which parseScale leaves alone, so --scale and --stretch may
            // come in either order.
            line.scale.stretch = value == "edge" ? StretchFilter::EdgeAdaptive : StretchFilter::Linear;
            continue;  // like --scale, not one of the dialog's choices
        } else if (option == "--size" || option == "--start") {
            if (i + 1 >= argc)
                return failure(option + " needs a value");
            const char* value = argv[++i];
            // parseSize writes straight into the settings; if it fails, they go with the rest of
            // line, as failure returns a new one.
            if (option == "--size" && parseSize(value, line.settings.width, line.settings.height) != SizeParse::Ok)
                return failure("--size needs WIDTHxHEIGHT " + sizeBounds() + ", not '" + value + "'");
            if (option == "--start") {
                if (!parseNumber(value, line.start))
                    return failure(std::string("--start needs a number of seconds, not '") + value + "'");
                // Both ends are allowed. "--start 0" names the default time, yet it still skips
                // the dialog and still clashes with --benchmark.
                if (line.start < 0.0f || line.start > TimelineEnd)
                    return failure("--start must be between 0 and " + lastStart() + " seconds, not '" + value + "'");
                sawBenchmarkOnlyOption = true;
            }
        } else {
            return failure("unknown option '" + option + "'");
        }
        // A new option that should leave the dialog in place has to continue before this point.
        line.skipDialog = true;
    }
    if (line.benchmark && sawBenchmarkOnlyOption)
        return failure("--benchmark plays without music from its own times: no --start or --no-music");
    // DemoRun goes by this flag when it starts the decoding and checks the music file, so a
    // benchmark does neither.
    if (line.benchmark)
        line.settings.musicOn = false;
    return line;
}
