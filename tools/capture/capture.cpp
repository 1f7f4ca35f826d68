// orbidane-capture: renders the demo's timeline headless at a fixed frame step into PNG files or,
// through ffmpeg, into a video file with the soundtrack.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "audio/music.h"
#include "platform/platform.h"
#include "render/gentle_frame.h"
#include "render/gl.h"
#include "render/scaled_frame.h"
#include "render/upscale.h"
#include "scenes/timeline.h"
#include "shell/loading_screen.h"
#include "shell/settings.h"
#include "shell/size_option.h"
#include "shell/window.h"
#include "tools/capture/frame_png.h"
#include "tools/capture/frame_queue.h"
#include "tools/capture/video_encoder.h"
#include "tools/tool_options.h"

namespace {

constexpr const char* Usage =
    "Usage: orbidane-capture [options]\n"
    "Renders the Orbidane demo without a display, at a fixed frame step, into PNG files or a\n"
    "video with its soundtrack.\n"
    "Scenes before the first frame are stepped without drawing, so every frame looks as in a\n"
    "run at that steady frame rate; only the scenes drawn are loaded. Run it from the folder\n"
    "that holds resources/. Ctrl-C or SIGTERM stops it after the frame in hand, leaving only\n"
    "whole files.\n"
    "\n"
    "  --at T          one frame at demo time T seconds (default output: frame.png)\n"
    "  --at T1,T2,...  one frame at each listed time, each as --at with that time alone would\n"
    "                  draw it, into a folder (default frames/) as 000000.png, 000001.png, ...\n"
    "                  in the order listed\n"
    "  --from A --to B every frame with A <= t < B (default output folder: frames/,\n"
    "                  files 000000.png, 000001.png, ...)\n"
    "  --size WxH      picture size in pixels (default 800x450)\n"
    "  --fps N         frames per second of the fixed step (default 60)\n"
    "  --quality Q     high or low (default high)\n"
    "  --scale F       draw at F (0.1 to 1) times the picture size and stretch it over the\n"
    "                  picture, as the demo's --scale does (default 1)\n"
    "  --stretch S     that stretch: linear (default) or edge\n"
    "  --out PATH      output file (--at T) or folder (--at T1,T2,... and --from/--to)\n"
    "  --png-level N   PNG compression, 0 (none, fastest) to 9 (smallest) (default 1)\n"
    "  --video PATH    one video file instead of PNG files: .mp4 or .mkv (H.264 and AAC) or\n"
    "                  .webm (VP9 and Opus), made by ffmpeg; the range defaults to 0 to 500 s\n"
    "  --crf N         video quality, 0 (best) to 51 (default 18)\n"
    "  --no-audio      a video without the soundtrack (no resources/m needed)\n"
    "  --gentle        the demo's --gentle picture: luminance changes held slow enough not to flash\n"
    "  --raw PATH      the frames one after another as raw RGB, rows top-down, three bytes a\n"
    "                  pixel, into a file or, with -, standard output (for orbidane-flashcheck)\n"
    "  --encoder-args \"OPTIONS\"\n"
    "                  more ffmpeg output options, split at spaces and given after the tool's\n"
    "                  own so that they win, e.g. \"-preset slow -tune animation\"\n"
    "  --help          this text\n";

struct Options {
    int width = 800;
    int height = 450;
    double fps = 60.0;
    bool lowQuality = false;
    float scale = 1.0f;
    StretchFilter stretch = StretchFilter::Linear;  // of frames drawn below the size
    bool single = false;                            // one frame written to the file named by out
    std::vector<double> times;                      // --at: each frame drawn as a run of its own
    double from = 0.0;
    double to = 0.0;
    std::string out;
    int pngLevel = DefaultPngLevel;
    std::string video;
    int crf = 18;
    bool audio = true;
    std::string encoderOptions;
    std::string raw;
    bool gentle = false;
};

constexpr const char* ToolName = "orbidane-capture";

[[noreturn]] void fail(const std::string& message)
{
    tool::fail(ToolName, message);
}

double parseNumber(const char* option, const char* text)
{
    return tool::number(ToolName, option, text);
}

int wholeNumber(const char* option, const char* text, int low, int high)
{
    return tool::wholeNumber(ToolName, option, text, low, high);
}

void parseSizeOption(const char* text, Options& options)
{
    int width = 0;
    int height = 0;
    switch (parseSize(text, width, height)) {
    case SizeParse::Malformed:
        fail(std::string("--size needs WIDTHxHEIGHT, not '") + text + "'");
    case SizeParse::OutOfRange:
        fail("--size must be " + sizeBounds());
    case SizeParse::Ok:
        break;
    }
    options.width = width;
    options.height = height;
}

// "T" or "T1,T2,...".
std::vector<double> parseTimes(const char* text)
{
    std::vector<double> times;
    const std::string list = text;
    size_t begin = 0;
    for (;;) {
        const size_t end = list.find(',', begin);
        times.push_back(parseNumber("--at", list.substr(begin, end - begin).c_str()));
        if (end == std::string::npos)
            return times;
        begin = end + 1;
    }
}

// One option: its name, whether a value follows it, and what it sets.
struct OptionRow {
    const char* name;
    bool takesValue;
    void (*apply)(Options& options, const char* value);
};

// Adding an option: a row here, its field in Options and its line in Usage.
constexpr OptionRow optionRows[] = {
    {"--help", false,
     [](Options&, const char*) {
         std::fputs(Usage, stdout);
         std::exit(0);
     }},
    {"--no-audio", false, [](Options& options, const char*) { options.audio = false; }},
    {"--gentle", false, [](Options& options, const char*) { options.gentle = true; }},
    {"--at", true, [](Options& options, const char* value) { options.times = parseTimes(value); }},
    {"--from", true, [](Options& options, const char* value) { options.from = parseNumber("--from", value); }},
    {"--to", true, [](Options& options, const char* value) { options.to = parseNumber("--to", value); }},
    {"--size", true, [](Options& options, const char* value) { parseSizeOption(value, options); }},
    {"--fps", true,
     [](Options& options, const char* value) {
         options.fps = parseNumber("--fps", value);
         if (options.fps <= 0.0 || options.fps > 1000.0)
             fail("--fps must be above 0 and at most 1000");
     }},
    {"--quality", true,
     [](Options& options, const char* value) {
         if (std::strcmp(value, "high") != 0 && std::strcmp(value, "low") != 0)
             fail(std::string("--quality is high or low, not '") + value + "'");
         options.lowQuality = std::strcmp(value, "low") == 0;
     }},
    {"--scale", true,
     [](Options& options, const char* value) {
         options.scale = static_cast<float>(parseNumber("--scale", value));
         if (options.scale < MinRenderScale || options.scale > 1.0f)
             fail("--scale must be between 0.1 and 1");
     }},
    {"--stretch", true,
     [](Options& options, const char* value) {
         if (std::strcmp(value, "edge") != 0 && std::strcmp(value, "linear") != 0)
             fail(std::string("--stretch is edge or linear, not '") + value + "'");
         options.stretch = std::strcmp(value, "edge") == 0 ? StretchFilter::EdgeAdaptive : StretchFilter::Linear;
     }},
    {"--out", true, [](Options& options, const char* value) { options.out = value; }},
    {"--video", true, [](Options& options, const char* value) { options.video = value; }},
    {"--raw", true, [](Options& options, const char* value) { options.raw = value; }},
    {"--encoder-args", true, [](Options& options, const char* value) { options.encoderOptions = value; }},
    {"--png-level", true,
     [](Options& options, const char* value) { options.pngLevel = wholeNumber("--png-level", value, 0, 9); }},
    {"--crf", true, [](Options& options, const char* value) { options.crf = wholeNumber("--crf", value, 0, 51); }},
};

// The names of the options given, for the checks of what goes together.
using GivenOptions = std::set<std::string>;

// Each option's own value, in command-line order (the last of a repeated option wins).
Options readOptions(int argc, char** argv, GivenOptions& given)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const auto row = std::find_if(std::begin(optionRows), std::end(optionRows),
                                      [&](const OptionRow& r) { return name == r.name; });
        const bool known = row != std::end(optionRows);
        const char* value = nullptr;
        if (!known || row->takesValue) {
            if (i + 1 >= argc)
                fail(name.rfind("--", 0) == 0 ? name + " needs a value" : "unknown argument '" + name + "'");
            value = argv[++i];
        }
        if (!known)
            fail("unknown option '" + name + "' (see --help)");
        row->apply(options, value);
        given.insert(name);
    }
    return options;
}

// A video takes a range (all of the demo unless given), no PNG options; the encoder's options
// go with a video only.
void checkVideoOptions(Options& options, GivenOptions& given)
{
    if (options.video.empty()) {
        if (!options.audio || options.crf != Options().crf || !options.encoderOptions.empty())
            fail("--crf, --encoder-args and --no-audio go with --video");
        return;
    }
    if (given.count("--at"))
        fail("--video takes a range (--from A --to B), not --at");
    if (!options.out.empty())
        fail("--video names the output file; leave out --out");
    if (!knownVideoExtension(options.video))
        fail("--video needs a file name ending in .mp4, .mkv or .webm, not '" + options.video + "'");
    if (options.width % 2 != 0 || options.height % 2 != 0)
        fail("a video needs an even width and height (--size)");
    if (given.count("--png-level"))
        fail("--png-level goes with PNG output, not --video");
    if (!given.count("--from") && !given.count("--to")) {
        given.insert({"--from", "--to"});
        options.to = TimelineEnd;  // nothing new is shown after it
    }
}

// Either listed times or a range, and where their frames go.
void checkFramesWanted(Options& options, const GivenOptions& given)
{
    const bool at = given.count("--at") != 0;
    const bool from = given.count("--from") != 0;
    const bool to = given.count("--to") != 0;
    if (options.video.empty() && at == (from || to))
        fail("give either --at T or --from A --to B (see --help)");
    if (at) {
        options.single = options.times.size() == 1;
        if (options.out.empty())
            options.out = options.single ? "frame.png" : "frames";
        for (double t : options.times)
            if (t < 0.0)
                fail("times start at 0");
    } else {
        if (!from || !to)
            fail("--from and --to go together");
        if (options.from > options.to)
            fail("--from must not be after --to");
        if (options.out.empty())
            options.out = "frames";
        if (options.from == options.to && !options.video.empty())
            fail("--from and --to leave no frame for a video");
    }
    if (options.from < 0.0)
        fail("times start at 0");
}

Options parseOptions(int argc, char** argv)
{
    GivenOptions given;
    Options options = readOptions(argc, argv, given);
    if (!options.raw.empty() && (!options.video.empty() || !options.out.empty() || given.count("--png-level")))
        fail("--raw names the output; leave out --video, --out and --png-level");
    checkVideoOptions(options, given);
    checkFramesWanted(options, given);
    return options;
}

// A file written as a new one renamed over the old: only a regular file may be replaced so (a
// device node, a FIFO or a link would be swapped for a picture, however privileged the user).
void refuseToReplaceNonFile(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        fail("will not write over '" + path + "': it is not a regular file");
}

// Fails before any rendering when a file cannot be made there.
void checkOutputFile(const std::string& path)
{
    if (std::filesystem::is_directory(path))
        fail("cannot write '" + path + "': it is a folder");
    refuseToReplaceNonFile(path);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const std::string where = folder.empty() ? "." : folder.string();
    if (access(where.c_str(), W_OK) != 0)
        fail("cannot write '" + path + "': " + std::strerror(errno));
}

void checkOutputFolder(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error)
        fail("cannot create the folder '" + path + "': " + error.message());
    if (access(path.c_str(), W_OK) != 0)
        fail("cannot write into '" + path + "': " + std::strerror(errno));
}

// SIGINT or SIGTERM ends the run after the frame in hand; a second one ends the process at once.
void catchStopSignals()
{
    platform::catchQuitRequests(true);
    // A failed ffmpeg shows as a failed write and its exit status, not as a silent death.
    std::signal(SIGPIPE, SIG_IGN);
}

bool stopped()
{
    return platform::quitRequested();
}

// The shell's convention: 128 + the signal (130 for SIGINT, 143 for SIGTERM).
int stoppedExitCode()
{
    return 128 + platform::quitSignal();
}

// The frames' window and what loading their scenes needs.
DemoWindow window;
Timeline timeline;
LoadTimes loadTimes;
bool lowQuality = false;

void setUpRenderer(const Options& options)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    DemoSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    lowQuality = options.lowQuality;
    if (!window.open(settings))
        fail("cannot create an OpenGL context of that size");
    GLint maxSize[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxSize);
    if (options.width > maxSize[0] || options.height > maxSize[1])
        fail("--size is larger than the renderer allows (" + std::to_string(maxSize[0]) + "x" +
             std::to_string(maxSize[1]) + ")");
    if (!gl::entryPointsAvailable())
        fail("Problem initializing resources");
    if (!timeline.createSceneTarget({options.width, options.height}))
        fail("the off-screen render target could not be created");
    // From 500 s on nothing is drawn and a frame shows what the buffer holds: as in the demo, the
    // finished loading screen.
    drawLoadingScreen(8, window.size(), loadTimes);
}

double frameTime(const Options& options, long k)
{
    return options.times.empty() ? options.from + k / options.fps : options.times[static_cast<size_t>(k)];
}

// A time given with --at is drawn as a capture of that time alone draws it: the timeline reset
// and stepped on the frame grid up to it, and, where no scene draws, the finished loading screen
// in the buffer.
void startOwnRun(double t, double fps)
{
    timeline.stepTo(t, fps);
    if (sceneAt(static_cast<float>(t)) < 0) {
        // The loading screen draws with the fixed pipeline on the window: no program, unit 0.
        gl::useProgram(0);
        gl::activeTexture(GL_TEXTURE0);
        gl::bindFramebuffer(GL_FRAMEBUFFER, 0);
        drawLoadingScreen(8, window.size(), loadTimes);
    }
}

// The scenes the frames draw and no others, in play order, before the first frame: a failure
// comes before any output. A picture that cannot be loaded would leave its frames unlike the
// demo's, so it ends the tool too (exit status 1), with every such picture named; no box is shown.
void initFrameScenes(const Options& options, long frames)
{
    std::string pictureFailures;
    const SceneLoading loading{lowQuality, loadTimes, nullptr,
                               [&pictureFailures](const std::string& message) { pictureFailures += message; }};
    for (long k = 0; k < frames; ++k)
        if (!timeline.initialiseSceneAt(static_cast<float>(frameTime(options, k)), loading))
            fail("Problem initializing resources");
    if (!pictureFailures.empty()) {
        std::fprintf(stderr, "%s: the frames cannot be drawn as the demo draws them:\n%s", ToolName,
                     pictureFailures.c_str());
        std::exit(1);
    }
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Progress on one line, a few times a second and at the last frame, so that a log stays small.
class Progress {
public:
    explicit Progress(long total) : total_(total), start_(Clock::now()), shown_(start_) {}

    void frameDone(long done, double t)
    {
        const Clock::time_point now = Clock::now();
        if (done < total_ && now - shown_ < std::chrono::milliseconds(250))
            return;
        shown_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        const double rate = seconds > 0.0 ? done / seconds : 0.0;
        std::fprintf(stderr, "\rframe %ld of %ld (t = %.3f s), %.1f fps, %.0f s left ", done, total_, t, rate,
                     rate > 0.0 ? (total_ - done) / rate : 0.0);
    }

private:
    long total_;
    Clock::time_point start_;
    Clock::time_point shown_;
};

// What the render thread spent, summed over the frames.
struct RenderTimes {
    long frames = 0;
    double rendering = 0.0;  // seconds until the GL had finished the frame
    double readingBack = 0.0;
};

std::vector<unsigned char> readFrame(int width, int height)
{
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

// The render thread: renders and reads back frames 0 to frames - 1 and hands them to the queue,
// until a stop signal or a failed sink.
RenderTimes renderFrames(const Options& options, long frames, FrameQueue& queue, bool showProgress)
{
    RenderTimes times;
    Progress progress(frames);
    ScaledFrame scaled(timeline.sceneTarget());
    std::optional<GentleFrame> gentle;
    if (options.gentle)
        gentle.emplace();
    for (long k = 0; k < frames && !stopped(); ++k) {
        const double t = frameTime(options, k);
        if (!options.times.empty())
            startOwnRun(t, options.fps);
        const Clock::time_point start = Clock::now();
        const ViewSize view = scaledViewSize(window.size(), options.scale);
        scaled.draw(window.size(), view, options.stretch,
                    [&](const PassTargets& targets) { timeline.render(static_cast<float>(t), view, targets); });
        if (gentle)
            gentle->limit(window.size(), static_cast<float>(t));
        glFinish();
        const Clock::time_point rendered = Clock::now();
        Frame frame{k, readFrame(options.width, options.height)};
        times.rendering += std::chrono::duration<double>(rendered - start).count();
        times.readingBack += secondsSince(rendered);
        ++times.frames;
        if (!queue.push(std::move(frame)))
            break;
        if (showProgress)
            progress.frameDone(k + 1, t);
    }
    return times;
}

void printSummary(long frames, const std::string& where, double seconds, const RenderTimes& times)
{
    const long rendered = std::max(1L, times.frames);
    std::fprintf(stderr,
                 "%ld frames written to %s in %.1f s (%.1f fps); per frame %.1f ms rendering, %.1f ms reading back\n",
                 frames, where.c_str(), seconds, seconds > 0.0 ? frames / seconds : 0.0,
                 1000.0 * times.rendering / rendered, 1000.0 * times.readingBack / rendered);
}

std::string framePath(const Options& options, long k)
{
    if (options.single)
        return options.out;
    char name[32];
    std::snprintf(name, sizeof name, "%06ld.png", k);
    return (std::filesystem::path(options.out) / name).string();
}

// PNG files, encoded and written on one thread per core while the render thread goes on.
int captureFrames(const Options& options, long frames)
{
    for (long k = 0; k < frames && !options.single; ++k)
        refuseToReplaceNonFile(framePath(options, k));
    const int workers = static_cast<int>(platform::usableCores());
    FrameQueue queue(workers, static_cast<size_t>(workers), [&options](const Frame& frame) {
        return writePngFile(framePath(options, frame.index), frame, options.width, options.height, options.pngLevel);
    });
    const Clock::time_point start = Clock::now();
    const RenderTimes times = renderFrames(options, frames, queue, !options.single);
    queue.finish(stopped());
    if (!options.single)
        std::fputc('\n', stderr);
    if (!queue.error().empty()) {
        std::fprintf(stderr, "orbidane-capture: %s\n", queue.error().c_str());
        return 2;
    }
    if (stopped()) {
        std::fprintf(stderr, "orbidane-capture: interrupted; %ld of %ld frames written to %s\n", queue.completed(),
                     frames, options.out.c_str());
        return stoppedExitCode();
    }
    if (!options.single)
        printSummary(frames, options.out, secondsSince(start), times);
    return 0;
}

// The sound of [from, from + seconds) as the live run plays it. The clock starts with playback, so
// time t is sample floor(t * rate); past the track it is silence. The track stays loaded until the
// video is finished.
AudioSource rangeAudio(MusicTrack& track, double from, double seconds)
{
    if (access(musicPath, R_OK) != 0)
        fail(std::string("cannot read the music '") + musicPath + "': " + std::strerror(errno) +
             " (run from the folder that holds resources/, or add --no-audio)");
    if (!loadMusic(track, musicPath))
        fail(std::string("cannot decode the music '") + musicPath + "'");
    constexpr long long frameBytes = musicBytesPerSampleFrame;
    const long long first = static_cast<long long>(std::floor(from * musicSampleRate)) * frameBytes;
    const long long end = static_cast<long long>(std::floor((from + seconds) * musicSampleRate)) * frameBytes;
    const long long fromTrack = std::max(0LL, std::min<long long>(end, track.length) - first);
    AudioSource source;
    source.pcm = fromTrack > 0 ? track.pcm + first : nullptr;
    source.available = static_cast<size_t>(fromTrack);
    source.total = static_cast<size_t>(end - first);
    return source;
}

std::filesystem::file_time_type writeTime(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(path, error);
    return error ? std::filesystem::file_time_type::min() : time;
}

// Frames waiting for the pipe to ffmpeg, besides the one being written.
constexpr size_t VideoQueueFrames = 2;

int captureVideo(const Options& options, long frames)
{
    const VideoSettings settings{options.video,
                                 options.width,
                                 options.height,
                                 options.fps,
                                 options.crf,
                                 options.audio,
                                 splitEncoderOptions(options.encoderOptions)};
    MusicTrack track;
    AudioSource audio;
    if (options.audio)
        audio = rangeAudio(track, options.from, frames / options.fps);
    if (stopped()) {
        std::fputs("orbidane-capture: interrupted before the first frame\n", stderr);
        return stoppedExitCode();
    }

    // A file ffmpeg never opened is still the user's and stays.
    const std::filesystem::file_time_type before = writeTime(options.video);
    FfmpegProcess ffmpeg;
    const int error = startFfmpeg(ffmpegArguments(settings), options.audio ? &audio : nullptr, ffmpeg);
    if (error != 0) {
        fail(error == ENOENT ? "ffmpeg not found: install the Debian package ffmpeg"
                             : std::string("cannot start ffmpeg: ") + std::strerror(error));
    }

    // One thread feeds the pipe, so the frames reach ffmpeg in order and the render thread does
    // not wait while ffmpeg is busy encoding.
    FrameQueue queue(1, VideoQueueFrames, [&ffmpeg](const Frame& frame) {
        return writeFrame(ffmpeg, frame.pixels.data(), frame.pixels.size()) ? std::string()
                                                                            : std::string("ffmpeg stopped reading");
    });
    const Clock::time_point start = Clock::now();
    const RenderTimes times = renderFrames(options, frames, queue, true);
    queue.finish(stopped());
    // ffmpeg's own finishing is left out: it is the same for any number of frames.
    const double seconds = secondsSince(start);
    std::fputc('\n', stderr);
    const int status = finishFfmpeg(ffmpeg);
    stopMusic(track);
    const long done = queue.completed();
    if (status != 0 || !queue.error().empty()) {
        const bool removed = writeTime(options.video) != before && std::remove(options.video.c_str()) == 0;
        std::fprintf(stderr, "orbidane-capture: ffmpeg failed (exit status %d)%s\n", status,
                     removed ? ("; removed the unfinished '" + options.video + "'").c_str() : "");
        return 1;
    }
    if (stopped()) {
        std::fprintf(stderr, "orbidane-capture: interrupted; '%s' holds the first %ld of %ld frames\n",
                     options.video.c_str(), done, frames);
        return stoppedExitCode();
    }
    printSummary(frames, options.video, seconds, times);
    return 0;
}

// The raw frames' file. On standard output the frames go alone: what the program prints there
// otherwise (the shader programs' lines) goes to the error stream instead.
FILE* openRawOutput(const std::string& path)
{
    if (path != "-") {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            fail("cannot write '" + path + "': " + std::strerror(errno));
        return file;
    }
    std::fflush(stdout);
    const int frames = dup(STDOUT_FILENO);
    if (frames < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        fail(std::string("cannot set up standard output for the frames: ") + std::strerror(errno));
    return fdopen(frames, "wb");
}

// Raw frames, in order, through one writer thread.
int captureRaw(const Options& options, long frames, FILE* file)
{
    const size_t stride = static_cast<size_t>(options.width) * 3;
    FrameQueue queue(1, VideoQueueFrames, [&](const Frame& frame) {
        // GL rows run bottom-up.
        for (int y = options.height - 1; y >= 0; --y)
            if (std::fwrite(frame.pixels.data() + y * stride, 1, stride, file) != stride)
                return "cannot write '" + options.raw + "': " + std::strerror(errno);
        return std::string();
    });
    const Clock::time_point start = Clock::now();
    const RenderTimes times = renderFrames(options, frames, queue, true);
    queue.finish(stopped());
    std::fputc('\n', stderr);
    const bool closed = std::fclose(file) == 0;
    if (!queue.error().empty() || !closed) {
        std::fprintf(stderr, "orbidane-capture: %s\n",
                     queue.error().empty() ? ("cannot write '" + options.raw + "'").c_str() : queue.error().c_str());
        return 2;
    }
    if (stopped())
        return stoppedExitCode();
    printSummary(frames, options.raw == "-" ? "standard output" : options.raw, secondsSince(start), times);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const Options options = parseOptions(argc, argv);
    catchStopSignals();
    // An unwritable destination fails before any rendering.
    FILE* raw = nullptr;
    if (!options.raw.empty())
        raw = openRawOutput(options.raw);
    else if (!options.video.empty())
        checkOutputFile(options.video);
    else if (options.single)
        checkOutputFile(options.out);
    else
        checkOutputFolder(options.out);

    setUpRenderer(options);

    // A range takes the same grid of times as a steady run: j / fps up to the first frame, then
    // frames on. Stepping needs no GL, so the scenes passed on the way are never loaded.
    long frames = static_cast<long>(options.times.size());
    if (options.times.empty()) {
        timeline.stepTo(options.from, options.fps);
        while (options.from + frames / options.fps < options.to)
            ++frames;
    }
    initFrameScenes(options, frames);
    const int code = raw != nullptr           ? captureRaw(options, frames, raw)
                     : !options.video.empty() ? captureVideo(options, frames)
                                              : captureFrames(options, frames);
    window.close();
    return code;
}
