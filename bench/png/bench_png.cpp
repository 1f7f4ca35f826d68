// Decodes five generated pictures (written by libpng at its default compression) to RGBA with our
// decoder and with libpng, and ends with a table of the time per image and the ratio.
// `bench_png --pictures [directory]` instead decodes the demo's own pictures (see benchPictures).
#include "png/png_decoder.h"
#include "tests/png/oracle/png_oracle.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

namespace {

// The file holds the encoded PNG, while rgbaBytes is the size of its decoded form at four bytes a
// pixel, even for RGB pictures, since both decoders deliver RGBA. A 1024x640 picture counts as
// 2,621,440 bytes either way.
struct TestPicture {
    std::string name;
    Bytes file;
    size_t rgbaBytes;
};

// Sizes the rows as tightly packed samples, with no padding between rows. Colour type 6 (RGBA)
// gets four bytes a pixel and anything else three, so the generators' write pointers must advance
// by the same count.
PngContent pictureContent(uint32_t width, uint32_t height, int colourType)
{
    PngContent content;
    content.width = width;
    content.height = height;
    content.colourType = colourType;
    content.rows.resize(size_t(width) * height * (colourType == 6 ? 4 : 3));
    return content;
}

// Smooth light and colour fields with a little sensor noise, like a photograph.
PngContent photoLike(uint32_t width, uint32_t height, bool alpha, unsigned seed)
{
    PngContent content = pictureContent(width, height, alpha ? 6 : 2);
    const unsigned channels = alpha ? 4 : 3;
    // A fixed seed makes the noise repeat from run to run, so timings of different builds compare
    // the same picture.
    std::mt19937 rng(seed);
    std::normal_distribution<float> noise(0.0f, 3.0f);
    unsigned char* out = content.rows.data();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Coordinates run from 0 to just under 1 whatever the size, so the same scene scales
            // with the picture; on one that is not square the disc below becomes an ellipse.
            const float u = float(x) / width, v = float(y) / height;
            const float light = 0.5f + 0.3f * std::sin(6.0f * u + 2.0f * v) * std::cos(4.0f * v - u);
            const float shapes =
                (std::hypot(u - 0.3f, v - 0.6f) < 0.2f ? 0.25f : 0.0f) + 0.1f * std::sin(40.0f * u * v);
            // The fourth entry is alpha, rising from 0.6 at the top towards 1 at the bottom. The
            // loop below stops before it when there are only three channels.
            const float colour[4] = {light + shapes, light * 0.8f + 0.1f, 0.9f - light * 0.6f + shapes * 0.5f,
                                     0.6f + 0.4f * v};
            // The clamp has to come before the cast, as converting an out-of-range float to
            // unsigned char is undefined. It does happen: light 0.8 plus shapes 0.35 is 1.15, or
            // about 293 before noise.
            for (unsigned c = 0; c < channels; ++c)
                *out++ = static_cast<unsigned char>(std::clamp(colour[c] * 255.0f + noise(rng), 0.0f, 255.0f));
        }
    return content;
}

// Independent random bytes give deflate almost nothing to shorten, the opposite extreme from the
// flat areas of the logo picture.
PngContent noisePicture(uint32_t size, unsigned seed)
{
    PngContent content = pictureContent(size, size, 2);
    std::mt19937 rng(seed);
    for (auto& byte : content.rows)
        byte = static_cast<unsigned char>(rng());
    return content;
}

// Flat-coloured letters-like bars and discs on a transparent background, edges anti-aliased.
PngContent logoPicture(uint32_t width, uint32_t height)
{
    PngContent content = pictureContent(width, height, 6);
    unsigned char* out = content.rows.data();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x, out += 4) {
            // The picture repeats in cells 256 pixels wide with the origin at each cell's centre:
            // x = 300 is column 44 of the second cell, so cellX is -84.
            const float cellX = float(x % 256) - 128.0f, cellY = float(y) - height / 2.0f;
            // Positive inside the disc of radius 100 and negative outside, growing by one per
            // pixel towards the centre. The bar's value works likewise along a row, and its centre
            // line shifts sideways by 0.3 pixels a row.
            const float disc = 100.0f - std::hypot(cellX, cellY);
            const float bar = 30.0f - std::fabs(cellX + 0.3f * cellY);
            // The larger value joins the two shapes, and halving it spreads the edge over two
            // pixels: one pixel inside the disc gives coverage 0.5 and alpha 127.
            const float coverage = std::clamp(std::max(disc, bar) / 2.0f, 0.0f, 1.0f);
            const bool warm = (x / 256) % 2 == 0;
            out[0] = warm ? 240 : 40;
            out[1] = warm ? 150 : 120;
            out[2] = warm ? 30 : 220;
            out[3] = static_cast<unsigned char>(coverage * 255.0f);
            // Clears the colour wherever alpha came out as 0, so the background is one run of zero
            // bytes instead of changing colour from cell to cell. It needs the final alpha, hence
            // its place after the cast.
            if (out[3] == 0)
                out[0] = out[1] = out[2] = 0;
        }
    return content;
}

std::vector<TestPicture> testPictures()
{
    // The names become the part after the slash in the benchmark names and the keys of the final
    // table, so they must differ from one another.
    const std::pair<std::string, PngContent> contents[] = {
        {"photo_rgb_1024x640", photoLike(1024, 640, false, 1)},
        {"photo_rgba_1024x640", photoLike(1024, 640, true, 2)},
        {"photo_rgb_1920x1080", photoLike(1920, 1080, false, 3)},
        {"noise_rgb_256x256", noisePicture(256, 4)},
        {"logo_rgba_2048x512", logoPicture(2048, 512)},
    };
    std::vector<TestPicture> pictures;
    for (const auto& [name, content] : contents)
        pictures.push_back({name, writePngWithLibpng(content), size_t(content.width) * content.height * 4});
    return pictures;
}

bool samePixels(const PixelBytes& ours, const Bytes& theirs)
{
    // With both end iterators given, std::equal also returns false when the lengths differ, so a
    // short output cannot pass as a match.
    return std::equal(ours.begin(), ours.end(), theirs.begin(), theirs.end());
}

void decodeOurs(benchmark::State& state, const TestPicture& picture)
{
    for (auto _ : state) {
        // Declared inside the loop, so allocating, first touching and freeing the output are part
        // of the measured time; the libpng benchmark does the same with its image.
        PixelBytes pixels;
        uint32_t width, height;
        if (decodePngImage(pixels, width, height, picture.file.data(), picture.file.size(), true) != 0)
            state.SkipWithError("decodePngImage failed");
        // Makes the result count as used, so the optimiser cannot drop work whose output nobody
        // reads.
        benchmark::DoNotOptimize(pixels.data());
    }
    // Throughput is counted in decoded RGBA bytes, not in bytes of the compressed file, which
    // keeps pictures that compress differently comparable.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(picture.rgbaBytes));
}

void decodeLibpng(benchmark::State& state, const TestPicture& picture)
{
    for (auto _ : state) {
        LibpngImage image;
        if (!readPngRgbaWithLibpng(picture.file, image))
            state.SkipWithError("libpng failed");
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(picture.rgbaBytes));
}

// The usual console output, then one line per picture: our CPU time, libpng's and the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            // Splits at the first slash: "ours/photo_rgb_1024x640" gives the decoder "ours" and
            // the picture "photo_rgb_1024x640". This relies on the names main registers.
            const size_t slash = name.find('/');
            // CPU time: the machines this runs on are shared, and decoding is single-threaded.
            const double milliseconds = run.GetAdjustedCPUTime() *
                                        benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                                        benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string picture = name.substr(slash + 1);
            // Has to be tested before the assignment below creates the entry; that way a picture
            // is listed once although both decoders report it.
            if (!times_.count(picture))
                pictures_.push_back(picture);
            times_[picture][name.substr(0, slash)] = milliseconds;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-22s %14s %14s %8s\n", "picture", "ours cpu ms", "libpng cpu ms", "ratio");
        for (const std::string& picture : pictures_) {
            const auto& byDecoder = times_.at(picture);
            // A decoder left out by a benchmark filter has no entry. NAN then carries through to
            // the ratio, so the row still prints and shows the gap.
            const double ours = byDecoder.count("ours") ? byDecoder.at("ours") : NAN;
            const double libpng = byDecoder.count("libpng") ? byDecoder.at("libpng") : NAN;
            std::printf("%-22s %14.2f %14.2f %8.2f\n", picture.c_str(), ours, libpng, ours / libpng);
        }
    }

private:
    std::vector<std::string> pictures_;  // in the order they ran
    // Picture, then decoder, then CPU milliseconds per iteration. A map sorts by name, which is
    // why the running order is kept separately above.
    std::map<std::string, std::map<std::string, double>> times_;
};

// ---- The demo's own pictures ---------------------------------------------------------------

// inflateZlib's contract on libdeflate: the output grows until the stream fits.
int inflateWithLibdeflate(std::vector<unsigned char>& out, const unsigned char* in, size_t size)
{
    // Allocated at the first call and reused by later ones, so its set-up is not paid for in every
    // decode. One decompressor must not serve two threads at once; here all calls come from the
    // main thread.
    static libdeflate_decompressor* const decompressor = libdeflate_alloc_decompressor();
    for (;;) {
        size_t produced = 0;
        const libdeflate_result result =
            libdeflate_zlib_decompress(decompressor, in, size, out.data(), out.size(), &produced);
        if (result == LIBDEFLATE_SUCCESS) {
            out.resize(produced);
            return 0;
        }
        // Only a lack of room is worth another try; any other result means the stream itself
        // cannot be decoded.
        if (result != LIBDEFLATE_INSUFFICIENT_SPACE)
            return 1;
        // Each retry decompresses from the beginning again. The added 4096 lets an empty output
        // grow too: 0, 4096, 12288, 28672 bytes and so on.
        out.resize(2 * out.size() + 4096);
    }
}

// CPU time used by the calling thread, so time spent waiting for a processor is left out. The
// value is meaningful only as a difference between two calls on the same thread.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Thread CPU time of the fastest of five runs: the machines this runs on are shared.
template <class Decode>
double bestOfFive(const Decode& decode)
{
    double best = INFINITY;
    for (int run = 0; run < 5; ++run) {
        const double start = threadMilliseconds();
        decode();
        // The minimum is kept because disturbance from other processes mostly adds time; starting
        // from infinity lets the first run set it.
        best = std::min(best, threadMilliseconds() - start);
    }
    return best;
}

// The picture names of pictures.manifest, in its order.
std::vector<std::string> manifestNames(const std::string& directory)
{
    // A manifest that cannot be opened fails at the first getline and gives an empty list, which
    // benchPictures reports.
    std::ifstream manifest(directory + "/pictures.manifest");
    std::vector<std::string> names;
    for (std::string line; std::getline(manifest, line);)
        if (!line.empty() && line[0] != '#')
            names.push_back(line.substr(0, line.find(' ')));
    return names;
}

// Reports no error itself: a file that cannot be opened comes back as empty bytes.
Bytes readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const std::string text = bytes.str();
    return Bytes(text.begin(), text.end());
}

// Every picture to RGBA on this thread: ours, libpng, and libdeflate's inflate with our
// unfiltering and conversion (the floor of a faster inflate alone). All three must agree.
int benchPictures(const std::string& directory)
{
    const std::vector<std::string> names = manifestNames(directory);
    if (names.empty()) {
        std::fprintf(stderr, "no pictures listed in %s/pictures.manifest (build the resources first)\n",
                     directory.c_str());
        return 1;
    }
    PngDecodeOptions withLibdeflate;
    withLibdeflate.inflate = inflateWithLibdeflate;
    std::printf("%-8s %9s %10s %10s %14s %8s\n", "picture", "Mpixel", "ours ms", "libpng ms", "libdeflate ms", "ratio");
    double megapixels = 0, ours = 0, libpng = 0, floor = 0;
    for (const std::string& name : names) {
        const Bytes file = readFile(directory + "/" + name);
        PixelBytes pixels, floorPixels;
        uint32_t width = 0, height = 0;
        LibpngImage theirs;
        // Correctness is settled before anything is timed. The comparisons stand last because they
        // are reached only once all three decodes have succeeded, and the first failing picture
        // ends the run without a total.
        if (decodePngImage(pixels, width, height, file.data(), file.size(), true) != 0 ||
            decodePngImage(floorPixels, width, height, file.data(), file.size(), withLibdeflate) != 0 ||
            !readPngRgbaWithLibpng(file, theirs) || !samePixels(pixels, theirs.pixels) || floorPixels != pixels) {
            std::fprintf(stderr, "%s: the decoders disagree or fail\n", name.c_str());
            return 1;
        }
        // Each decode into a fresh output, as the program has it: its first touch is part of the cost.
        const double picture[3] = {bestOfFive([&] {
                                       PixelBytes fresh;
                                       decodePngImage(fresh, width, height, file.data(), file.size(), true);
                                   }),
                                   bestOfFive([&] {
                                       LibpngImage fresh;
                                       readPngRgbaWithLibpng(file, fresh);
                                   }),
                                   bestOfFive([&] {
                                       PixelBytes fresh;
                                       decodePngImage(fresh, width, height, file.data(), file.size(), withLibdeflate);
                                   })};
        const double mpixel = double(width) * height / 1e6;
        std::printf("%-8s %9.2f %10.2f %10.2f %14.2f %8.2f\n", name.c_str(), mpixel, picture[0], picture[1], picture[2],
                    picture[0] / picture[1]);
        megapixels += mpixel;
        ours += picture[0];
        libpng += picture[1];
        floor += picture[2];
    }
    // The total ratio divides the summed times, so slow pictures weigh more than in a mean of the
    // ratios: 10 against 20 ms and 1 against 1 ms give 11 / 21, about 0.52, not 0.75.
    std::printf("%-8s %9.2f %10.1f %10.1f %14.1f %8.2f\n", "total", megapixels, ours, libpng, floor, ours / libpng);
    std::printf("thread CPU time, best of 5 per picture and decoder, each into a fresh output; ratio: ours / libpng\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Blocks of 1 MiB and more come fresh from the system and go back when freed, as in the program
    // (platform/sdl/process_linux.cpp); otherwise glibc would keep freed pictures for the next ones.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // Handled before the benchmark library sees the arguments, and recognised only as the first
    // one. This mode does its own timing and never starts the library.
    if (argc >= 2 && std::string(argv[1]) == "--pictures")
        return benchPictures(argc >= 3 ? argv[2] : ORBIDANE_RESOURCES_DIR);
    const std::vector<TestPicture> pictures = testPictures();
    for (const TestPicture& picture : pictures) {
        std::printf("%s: %zu bytes\n", picture.name.c_str(), picture.file.size());
        // Every picture must decode identically in both decoders before it is registered; one
        // mismatch ends the program before any benchmark has run.
        PixelBytes ours;
        uint32_t width, height;
        LibpngImage theirs;
        if (decodePngImage(ours, width, height, picture.file.data(), picture.file.size(), true) != 0 ||
            !readPngRgbaWithLibpng(picture.file, theirs) || !samePixels(ours, theirs.pixels)) {
            std::fprintf(stderr, "%s: the two decoders disagree\n", picture.name.c_str());
            return 1;
        }
        // The prefixes "ours/" and "libpng/" are what RatioReporter splits off and looks up, so a
        // change here must be matched there.
        benchmark::RegisterBenchmark(("ours/" + picture.name).c_str(), decodeOurs, picture)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("libpng/" + picture.name).c_str(), decodeLibpng, picture)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // Passing the reporter replaces the default one; the library hands it the results as they come
    // and calls Finalize at the end, which prints the ratio table.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
