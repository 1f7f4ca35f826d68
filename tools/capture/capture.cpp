// orbidane-capture: renders the demo's timeline headless at a fixed frame step into PNG files.
#include <GL/gl.h>
#include <png.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "settings.h"
#include "timeline.h"
#include "window.h"

namespace {

constexpr const char* Usage =
    "Usage: orbidane-capture [options]\n"
    "Renders the Orbidane demo without a display, at a fixed frame step, into PNG files.\n"
    "Scenes before the first frame are stepped without drawing, so every frame looks as in a\n"
    "run at that steady frame rate. Run it from the folder that holds resources/.\n"
    "\n"
    "  --at T          one frame at demo time T seconds (default output: frame.png)\n"
    "  --from A --to B every frame with A <= t < B (default output folder: frames/,\n"
    "                  files 000000.png, 000001.png, ...)\n"
    "  --size WxH      picture size in pixels (default 800x450)\n"
    "  --fps N         frames per second of the fixed step (default 60)\n"
    "  --quality Q     high or low (default high)\n"
    "  --out PATH      output file (--at) or folder (--from/--to)\n"
    "  --help          this text\n";

constexpr int MaxSide = 16384;

struct Options {
    int width = 800;
    int height = 450;
    double fps = 60.0;
    bool lowQuality = false;
    bool single = false;
    double from = 0.0;
    double to = 0.0;
    std::string out;
};

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "orbidane-capture: %s\n", message.c_str());
    std::exit(2);
}

double parseNumber(const char* option, const char* text)
{
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || errno != 0 || !std::isfinite(value))
        fail(std::string(option) + " needs a number, not '" + text + "'");
    return value;
}

void parseSize(const char* text, Options& options)
{
    int width = 0;
    int height = 0;
    char tail = 0;
    if (std::sscanf(text, "%dx%d%c", &width, &height, &tail) != 2)
        fail(std::string("--size needs WIDTHxHEIGHT, not '") + text + "'");
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide)
        fail("--size must be between 1x1 and " + std::to_string(MaxSide) + "x" + std::to_string(MaxSide));
    options.width = width;
    options.height = height;
}

Options parseOptions(int argc, char** argv)
{
    Options options;
    bool haveAt = false;
    bool haveFrom = false;
    bool haveTo = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            std::fputs(Usage, stdout);
            std::exit(0);
        }
        if (i + 1 >= argc)
            fail(option.rfind("--", 0) == 0 ? option + " needs a value" : "unknown argument '" + option + "'");
        const char* value = argv[++i];
        if (option == "--at") {
            options.from = parseNumber("--at", value);
            haveAt = true;
        } else if (option == "--from") {
            options.from = parseNumber("--from", value);
            haveFrom = true;
        } else if (option == "--to") {
            options.to = parseNumber("--to", value);
            haveTo = true;
        } else if (option == "--size") {
            parseSize(value, options);
        } else if (option == "--fps") {
            options.fps = parseNumber("--fps", value);
            if (options.fps <= 0.0 || options.fps > 1000.0)
                fail("--fps must be above 0 and at most 1000");
        } else if (option == "--quality") {
            if (std::strcmp(value, "high") != 0 && std::strcmp(value, "low") != 0)
                fail(std::string("--quality is high or low, not '") + value + "'");
            options.lowQuality = std::strcmp(value, "low") == 0;
        } else if (option == "--out") {
            options.out = value;
        } else {
            fail("unknown option '" + option + "' (see --help)");
        }
    }
    if (haveAt == (haveFrom || haveTo))
        fail("give either --at T or --from A --to B (see --help)");
    if (haveAt) {
        options.single = true;
        if (options.out.empty())
            options.out = "frame.png";
    } else {
        if (!haveFrom || !haveTo)
            fail("--from and --to go together");
        if (options.from > options.to)
            fail("--from must not be after --to");
        if (options.out.empty())
            options.out = "frames";
    }
    if (options.from < 0.0)
        fail("times start at 0");
    return options;
}

// Opens the output early so that an unwritable path fails before any rendering.
std::FILE* openOutput(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        fail("cannot write '" + path + "': " + std::strerror(errno));
    return file;
}

void writePng(std::FILE* file, const std::string& path, int width, int height, const std::vector<unsigned char>& rgb)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
        fail("cannot write '" + path + "'");
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // GL rows run bottom-up.
    for (int y = height - 1; y >= 0; --y)
        png_write_row(png, &rgb[static_cast<size_t>(y) * width * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0)
        fail("cannot write '" + path + "': " + std::strerror(errno));
}

std::vector<unsigned char> readFrame(int width, int height)
{
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

void setUpRenderer(const Options& options)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    demoSettings.width = options.width;
    demoSettings.height = options.height;
    demoSettings.lowQuality = options.lowQuality;
    if (!createDemoWindow(demoWindow))
        fail("cannot create an OpenGL context of that size");
    GLint maxSize[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxSize);
    if (options.width > maxSize[0] || options.height > maxSize[1])
        fail("--size is larger than the renderer allows (" + std::to_string(maxSize[0]) + "x" +
             std::to_string(maxSize[1]) + ")");
    if (!initScenes())
        fail("Problem initializing resources");
    if (!sceneTarget.colorTexture)
        fail("the off-screen render target could not be created");
}

}  // namespace

int main(int argc, char** argv)
{
    const Options options = parseOptions(argc, argv);
    // An unwritable destination fails before any rendering.
    std::FILE* singleFile = nullptr;
    if (options.single) {
        singleFile = openOutput(options.out);
    } else {
        std::error_code error;
        std::filesystem::create_directories(options.out, error);
        if (error)
            fail("cannot create the folder '" + options.out + "': " + error.message());
        if (access(options.out.c_str(), W_OK) != 0)
            fail("cannot write into '" + options.out + "': " + std::strerror(errno));
    }

    setUpRenderer(options);

    // The same grid of times as a steady run: j / fps up to the first frame, then frames on.
    const long firstStep = static_cast<long>(std::ceil(options.from * options.fps));
    for (long j = 1; j < firstStep; ++j)
        stepTimeline(static_cast<float>(j / options.fps));

    long frames = options.single ? 1 : 0;
    if (!options.single)
        while (options.from + frames / options.fps < options.to)
            ++frames;
    for (long k = 0; k < frames; ++k) {
        const double t = options.from + k / options.fps;
        renderTimeline(static_cast<float>(t));
        const std::vector<unsigned char> rgb = readFrame(options.width, options.height);
        char name[32];
        std::snprintf(name, sizeof name, "%06ld.png", k);
        const std::string path = options.single ? options.out : (std::filesystem::path(options.out) / name).string();
        writePng(options.single ? singleFile : openOutput(path), path, options.width, options.height, rgb);
        if (!options.single)
            std::fprintf(stderr, "\rframe %ld of %ld (t = %.3f s)", k + 1, frames, t);
    }
    if (!options.single)
        std::fprintf(stderr, "\n%ld frames written to %s\n", frames, options.out.c_str());
    destroyDemoWindow(demoWindow);
    return 0;
}
