// orbidane-assetgen: renders every picture the scenes load into a folder, as
// PNG files without extension, plus a contact sheet and a manifest of pixel
// hashes.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/assetgen/art.h"
#include "tools/assetgen/catalogue.h"
#include "tools/assetgen/contact_sheet.h"
#include "tools/assetgen/png_write.h"

namespace {

using namespace assetgen;

// The usage text states this size too, so change both together.
constexpr int IconSide = 256;

// After a successful parse exactly one of outputDir and icon is set.
struct Options {
    std::string outputDir;
    std::vector<std::string> only;  // empty: everything, plus sheet and manifest
    std::string icon;               // only the program's icon, into this file
    int threads = 2;
};

// Outcome of one picture. When error is set the other two members are still empty, because produce
// threw before returning anything.
struct Result {
    std::string manifestLine;
    Thumbnail thumbnail;
    std::string error;
};

const char* kUsage = "usage: orbidane-assetgen OUTPUT_DIR [--only NAME[,NAME...]] [--threads N]\n"
                     "       orbidane-assetgen --icon FILE\n"
                     "Writes every picture of the demo into OUTPUT_DIR; with --only just the named ones,\n"
                     "without contact sheet and manifest. --icon writes the program's 256 x 256 icon.\n";

// Success is judged by error being empty, so the caller must pass it in empty. On failure options
// may be partly filled.
bool parseOptions(int argc, char** argv, Options& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Checked before the branches below, which step i forward and read the next argument
        // without looking at argc again.
        if ((arg == "--only" || arg == "--threads" || arg == "--icon") && i + 1 >= argc) {
            error = arg + " needs a value";
            return false;
        }
        if (arg == "--only") {
            std::stringstream list(argv[++i]);
            // Empty items are dropped, so "1a,,2" gives two names, and a repeated --only adds to
            // the list.
            for (std::string name; std::getline(list, name, ',');)
                if (!name.empty())
                    options.only.push_back(name);
        } else if (arg == "--icon") {
            options.icon = argv[++i];
        } else if (arg == "--threads") {
            // atoi gives 0 for text without a leading number, so words are turned down by the same
            // test as 0 and negatives.
            options.threads = std::atoi(argv[++i]);
            if (options.threads < 1) {
                error = "--threads needs a positive number";
                return false;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else if (options.outputDir.empty()) {
            options.outputDir = arg;
        } else {
            error = "more than one output folder given";
            return false;
        }
    }
    // Equal emptiness means neither or both were given, and each case gets its own message.
    if (options.outputDir.empty() == options.icon.empty())
        error = options.icon.empty() ? "no output folder given" : "--icon takes no output folder";
    return error.empty();
}

// Returns the pictures in catalogue order whatever the order on the command line, and a name given
// twice is chosen once. The pointers stay valid for the whole run because the catalogue is a
// static vector that is handed out as const. With several unknown names, the last one is reported.
std::vector<const AssetSpec*> selectAssets(const std::vector<std::string>& only, std::string& error)
{
    std::vector<const AssetSpec*> chosen;
    for (const AssetSpec& spec : catalogue())
        if (only.empty() || std::find(only.begin(), only.end(), spec.name) != only.end())
            chosen.push_back(&spec);
    for (const std::string& name : only)
        if (std::none_of(chosen.begin(), chosen.end(), [&](const AssetSpec* s) { return name == s->name; }))
            error = "no picture is called '" + name + "'";
    return chosen;
}

// Runs one picture from renderer to file and collects what the sheet and manifest need. Runs on
// worker threads and reports failure by throwing, which the worker turns into Result::error.
Result produce(const AssetSpec& spec, const std::string& folder)
{
    const FloatImage image = spec.render(spec.width, spec.height);
    // The manifest line and caption print the size from the spec, so a picture of another size
    // would be described wrongly.
    if (image.width != spec.width || image.height != spec.height)
        throw std::runtime_error("renderer returned the wrong size");
    const StoredImage stored = storeImage(image, spec.form, spec.interlaced);
    writePng(stored, (std::filesystem::path(folder) / spec.name).string());

    Result r;
    std::ostringstream line;
    // Field order must match the header line in writeManifest. The hash covers the stored picture
    // expanded to 8-bit RGBA, not the file's bytes, so a different compression of the same pixels
    // leaves it unchanged.
    line << spec.name << ' ' << spec.width << ' ' << spec.height << ' ' << formName(spec.form) << ' '
         << (spec.interlaced ? "adam7" : "plain") << ' ' << hexHash(pixelHash(expandToRgba8(stored)));
    r.manifestLine = line.str();
    std::ostringstream caption;
    caption << '"' << spec.name << "\"  " << spec.width << "\u00d7" << spec.height << "  " << formName(spec.form)
            << (spec.interlaced ? " adam7" : "");
    // These limits equal the cell size in contact_sheet.cpp and have to follow it.
    r.thumbnail = makeThumbnail(caption.str(), stored, 300, 200);
    return r;
}

// Pictures are independent and each depends only on its own coordinates, so
// any number of workers yields the same files; the largest go first so the
// workers finish together.
std::vector<Result> produceAll(const std::vector<const AssetSpec*>& assets, const Options& options)
{
    // Only this list of indices is sorted. Results are stored under the original index, so sheet
    // and manifest keep catalogue order.
    std::vector<size_t> order(assets.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorted by pixel count, so the full catalogue starts with 5a and 5b, then 9a. Equal sizes
    // keep their catalogue order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return static_cast<long>(assets[a]->width) * assets[a]->height >
               static_cast<long>(assets[b]->width) * assets[b]->height;
    });
    // Sized before the threads start and never resized. Each worker writes only the slots it has
    // claimed, so no lock is needed here.
    std::vector<Result> results(assets.size());
    std::atomic<size_t> next{0};
    std::mutex printMutex;
    auto worker = [&] {
        // The atomic increment hands each position to exactly one worker; a worker stops at the
        // first position past the end.
        for (size_t k; (k = next++) < order.size();) {
            const AssetSpec& spec = *assets[order[k]];
            const auto start = std::chrono::steady_clock::now();
            // An exception that leaves a thread function ends the whole program, so it is kept as
            // text and the worker moves on to the next picture.
            try {
                results[order[k]] = produce(spec, options.outputDir);
            } catch (const std::exception& e) {
                results[order[k]].error = std::string(spec.name) + ": " + e.what();
            }
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // Keeps progress lines in step across workers; the time is taken beforehand, so
            // waiting for the lock is not counted.
            std::lock_guard<std::mutex> lock(printMutex);
            std::printf("  %-3s %5.2f s\n", spec.name, seconds);
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < options.threads; ++i)
        pool.emplace_back(worker);
    // The workers hold references to the locals above, so all must finish before this function
    // returns.
    for (std::thread& t : pool)
        t.join();
    return results;
}

// Writes to a side file and renames it over the target, so a failed write leaves an earlier
// manifest as it was. The inner block closes the stream before the rename.
void writeManifest(const std::vector<Result>& results, const std::string& path)
{
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary);
        out << "# name width height form interlace fnv1a64-of-rgba8-pixels\n";
        for (const Result& r : results)
            out << r.manifestLine << '\n';
        if (!out)
            throw std::runtime_error("cannot write " + temporary);
    }
    std::filesystem::rename(temporary, path);
}

}  // namespace

// Exit codes: 0 for success, 1 when rendering or writing fails, 2 for a bad command line.
int main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "orbidane-assetgen: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (!options.icon.empty()) {
        try {
            // The ringed giant of the picture tunnel, alone on its square.
            writePng(storeImage(renderRingedGiant(IconSide, IconSide), PngForm::Rgb8, false), options.icon);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "orbidane-assetgen: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    // Names are checked before the folder is created, so a misspelt one leaves the disk untouched.
    const std::vector<const AssetSpec*> assets = selectAssets(options.only, error);
    if (!error.empty()) {
        std::fprintf(stderr, "orbidane-assetgen: %s\n", error.c_str());
        return 2;
    }
    try {
        std::filesystem::create_directories(options.outputDir);
        const auto start = std::chrono::steady_clock::now();
        const std::vector<Result> results = produceAll(assets, options);
        // By now every picture has been tried, and those that worked are on disk. The first
        // failure in catalogue order is reported, and sheet and manifest are not written.
        for (const Result& r : results)
            if (!r.error.empty())
                throw std::runtime_error(r.error);
        // A partial run would list only the chosen pictures, so it leaves an existing sheet and
        // manifest alone.
        if (options.only.empty()) {
            std::vector<Thumbnail> thumbnails;
            for (const Result& r : results)
                thumbnails.push_back(r.thumbnail);
            const std::filesystem::path folder(options.outputDir);
            writePng(composeContactSheet(thumbnails), (folder / kContactSheetName).string());
            writeManifest(results, (folder / kManifestName).string());
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("orbidane-assetgen: %zu pictures in %.1f s\n", results.size(), seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orbidane-assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
