// The generated pictures against what their scenes need: size and shape,
// alpha masks placed where the scene shows them, seamless tiles, the PNG
// forms our decoder must handle, the manifest, and reproducible output.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assetgen/catalogue.h"
#include "tools/assetgen/png_write.h"
#include "tools/assetgen/stored_image.h"

#ifdef ORBIDANE_HAVE_PNG_DECODER
#include "png/png_decoder.h"
#endif

namespace {

namespace fs = std::filesystem;
const fs::path kPictures = ORBIDANE_PICTURES_DIR;

std::vector<unsigned char> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Decoded {
    bool ok = false;
    uint32_t width = 0, height = 0;
    int colourType = -1, bitDepth = 0, interlace = 0;
    bool hasTrns = false;
    std::vector<unsigned char> rgba;  // 8-bit RGBA, high byte of 16-bit samples

    int alpha(uint32_t x, uint32_t y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

// libpng as the reference decoder, set up to produce what our decoder
// promises: palette and grey expanded, tRNS to alpha, 16-bit to high byte.
Decoded decodeWithLibpng(const fs::path& path)
{
    Decoded d;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return d;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        d.ok = false;
        return d;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    d.width = png_get_image_width(png, info);
    d.height = png_get_image_height(png, info);
    d.colourType = png_get_color_type(png, info);
    d.bitDepth = png_get_bit_depth(png, info);
    d.interlace = png_get_interlace_type(png, info);
    d.hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    d.rgba.resize(static_cast<size_t>(d.width) * d.height * 4);
    rows.resize(d.height);
    for (uint32_t y = 0; y < d.height; ++y)
        rows[y] = &d.rgba[static_cast<size_t>(y) * d.width * 4];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    d.ok = true;
    return d;
}

// What each scene needs of its pictures, worked out from how its programs
// map them (all windows are 16:9). Alpha: whether the scene masks with it.
// Clear rows: a band of rows (fractions from the top) that must be fully
// transparent because the scene would show a wrap seam or nothing there.
enum class Tiling { None, Vertical, Both };

struct Need {
    const char* name;
    double aspect;    // width / height
    bool exactNoise;  // 256 × 256 noise addressed in texels
    bool masked;
    Tiling tiling;
    std::vector<std::array<double, 2>> clearRows;
};

const double kWide = 16.0 / 9.0;
const double kPanel = 1.61 / 1.01;

std::vector<Need> needs()
{
    std::vector<Need> list = {
        {"2a", 2.5, false, false, Tiling::None, {}},
        {"n1", 1.0, true, false, Tiling::Both, {}},
        {"1a", kWide, false, false, Tiling::None, {}},
        // Shown over w/0.96 × h, wrapping a third of the way up the window.
        {"1b", kWide / 0.96, false, true, Tiling::None, {{0.0, 0.335}, {0.985, 1.0}}},
        {"1c", kWide, false, false, Tiling::None, {}},
        {"n2", 1.0, true, false, Tiling::Both, {}},
        {"36", kWide, false, false, Tiling::Vertical, {}},
        // Only the band 0.15..0.85 of the window height is drawn.
        {"5a", kWide, false, true, Tiling::None, {{0.0, 0.15}, {0.85, 1.0}}},
        {"5b", kWide, false, true, Tiling::None, {{0.0, 0.15}, {0.85, 1.0}}},
        {"29", kWide, false, false, Tiling::Both, {}},
        // The three bands show v from 0.22 upwards without a seam; repeated.
        {"7a", kWide, false, true, Tiling::None, {{0.0, 0.01}, {0.78, 1.0}}},
        {"7b", kWide, false, true, Tiling::None, {{0.0, 0.01}, {0.78, 1.0}}},
        {"7c", kWide, false, true, Tiling::None, {{0.0, 0.01}, {0.78, 1.0}}},
        // Visible above 42 % of the height: v 0.1425..0.795.
        {"9a", 2.0, false, true, Tiling::None, {{0.0, 0.205}, {0.8575, 1.0}}},
        // Lower half, v from −0.03: the top rows appear at the window's bottom.
        {"9b", kWide * 2, false, true, Tiling::None, {{0.0, 0.03}, {0.995, 1.0}}},
        {"27", 1.0, false, false, Tiling::Both, {}},
    };
    for (int i = 1; i <= 20; ++i)
        list.push_back({nullptr, kPanel, false, false, Tiling::None, {}});
    return list;
}

std::string nameOf(const Need& need, size_t index)
{
    return need.name ? need.name : std::to_string(index - 15);
}

// Mean absolute RGBA difference between two rows (or columns).
double lineDifference(const Decoded& d, bool rows, uint32_t a, uint32_t b)
{
    const uint32_t count = rows ? d.width : d.height;
    double sum = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t pa = rows ? (static_cast<size_t>(a) * d.width + i) : (static_cast<size_t>(i) * d.width + a);
        const size_t pb = rows ? (static_cast<size_t>(b) * d.width + i) : (static_cast<size_t>(i) * d.width + b);
        for (int c = 0; c < 4; ++c)
            sum += std::abs(d.rgba[pa * 4 + c] - d.rgba[pb * 4 + c]);
    }
    return sum / count;
}

// A seamless tile changes no more across its wrap than between neighbours.
void expectSeamless(const Decoded& d, bool rows, const std::string& name)
{
    const uint32_t n = rows ? d.height : d.width;
    double interior = 0;
    for (uint32_t i = 0; i + 1 < n; ++i)
        interior += lineDifference(d, rows, i, i + 1);
    interior /= n - 1;
    EXPECT_LE(lineDifference(d, rows, n - 1, 0), 2.0 * interior + 1.0)
        << name << ": visible seam where the " << (rows ? "rows" : "columns") << " wrap";
}

TEST(Pictures, EachHasTheShapeAlphaAndTilingItsSceneNeeds)
{
    const std::vector<Need> list = needs();
    for (size_t i = 0; i < list.size(); ++i) {
        const Need& need = list[i];
        const std::string name = nameOf(need, i);
        SCOPED_TRACE(name);
        const Decoded d = decodeWithLibpng(kPictures / name);
        ASSERT_TRUE(d.ok) << "missing or unreadable";
        if (need.exactNoise) {
            EXPECT_EQ(d.width, 256u);
            EXPECT_EQ(d.height, 256u);
        }
        EXPECT_NEAR(static_cast<double>(d.width) / d.height, need.aspect, need.aspect * 0.01);

        int lowest = 255, highest = 0;
        for (size_t p = 3; p < d.rgba.size(); p += 4) {
            lowest = std::min<int>(lowest, d.rgba[p]);
            highest = std::max<int>(highest, d.rgba[p]);
        }
        if (need.masked) {
            EXPECT_EQ(lowest, 0) << "a mask needs fully transparent texels";
            EXPECT_EQ(highest, 255) << "a mask needs opaque texels";
        }
        for (const auto& band : need.clearRows) {
            const auto first = static_cast<uint32_t>(band[0] * d.height);
            const auto last = std::min(d.height, static_cast<uint32_t>(std::ceil(band[1] * d.height)));
            int ink = 0;
            for (uint32_t y = first; y < last; ++y)
                for (uint32_t x = 0; x < d.width; ++x)
                    ink = std::max(ink, d.alpha(x, y));
            EXPECT_EQ(ink, 0) << "ink in rows " << band[0] << ".." << band[1] << " of the height";
        }
        if (need.tiling != Tiling::None)
            expectSeamless(d, true, name);
        if (need.tiling == Tiling::Both)
            expectSeamless(d, false, name);
    }
}

// Every picture, the contact sheet included, decodes to the same pixels
// with our decoder as with libpng.
TEST(Pictures, OurDecoderAgreesWithLibpng)
{
#ifndef ORBIDANE_HAVE_PNG_DECODER
    GTEST_SKIP() << "the project's PNG decoder is not part of this build";
#else
    std::vector<fs::path> files = {kPictures / assetgen::kContactSheetName};
    for (const assetgen::AssetSpec& spec : assetgen::catalogue())
        files.push_back(kPictures / spec.name);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::vector<unsigned char> bytes = readFile(file);
        PixelBytes pixels;
        uint32_t width = 0, height = 0;
        ASSERT_EQ(decodePngImage(pixels, width, height, bytes.data(), bytes.size(), true), 0);
        const Decoded reference = decodeWithLibpng(file);
        ASSERT_TRUE(reference.ok);
        EXPECT_EQ(width, reference.width);
        EXPECT_EQ(height, reference.height);
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), reference.rgba.begin(), reference.rgba.end()))
            << "pixels differ from libpng's";
    }
#endif
}

// The set exercises the decoder's paths: palette with tRNS, grey, 8-bit RGB
// and RGBA, 16-bit samples and Adam7 interlacing.
TEST(Pictures, UseEveryPngFormTheDecoderMustHandle)
{
    bool palette = false, grey = false, rgb = false, rgba = false, deep = false, adam7 = false;
    for (const assetgen::AssetSpec& spec : assetgen::catalogue()) {
        const Decoded d = decodeWithLibpng(kPictures / spec.name);
        ASSERT_TRUE(d.ok) << spec.name;
        palette |= d.colourType == PNG_COLOR_TYPE_PALETTE && d.hasTrns;
        grey |= d.colourType == PNG_COLOR_TYPE_GRAY;
        rgb |= d.colourType == PNG_COLOR_TYPE_RGB && d.bitDepth == 8;
        rgba |= d.colourType == PNG_COLOR_TYPE_RGBA;
        deep |= d.bitDepth == 16;
        adam7 |= d.interlace == PNG_INTERLACE_ADAM7;
    }
    EXPECT_TRUE(palette);
    EXPECT_TRUE(grey);
    EXPECT_TRUE(rgb);
    EXPECT_TRUE(rgba);
    EXPECT_TRUE(deep);
    EXPECT_TRUE(adam7);
}

std::map<std::string, std::string> readManifest()
{
    std::map<std::string, std::string> hashes;
    std::ifstream in(kPictures / assetgen::kManifestName);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name, width, height, form, interlace, hash;
        fields >> name >> width >> height >> form >> interlace >> hash;
        hashes[name] = hash;
    }
    return hashes;
}

TEST(Pictures, ManifestListsEveryPictureWithItsPixelHash)
{
    const std::map<std::string, std::string> hashes = readManifest();
    const std::vector<Need> list = needs();
    ASSERT_EQ(hashes.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string name = nameOf(list[i], i);
        const auto it = hashes.find(name);
        ASSERT_NE(it, hashes.end()) << name << " missing from the manifest";
        const Decoded d = decodeWithLibpng(kPictures / name);
        ASSERT_TRUE(d.ok) << name;
        EXPECT_EQ(it->second, assetgen::hexHash(assetgen::pixelHash(d.rgba))) << name;
    }
}

int runGenerator(const std::string& arguments, const fs::path& log)
{
    const std::string command =
        std::string("\"") + ORBIDANE_ASSETGEN + "\" " + arguments + " >\"" + log.string() + "\" 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path scratchFolder(const char* name)
{
    const fs::path folder =
        fs::temp_directory_path() / (std::string("orbidane-assetgen-") + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Rendering again, on one thread instead of two, gives byte-identical files
// for a sample covering every form (palette, grey, 16-bit, Adam7 RGBA, text).
TEST(Generator, RegeneratesIdenticalFiles)
{
    const fs::path folder = scratchFolder("again");
    const char* sample[] = {"n2", "1b", "27", "10", "9b", "7c"};
    std::string list;
    for (const char* name : sample)
        list += std::string(list.empty() ? "" : ",") + name;
    ASSERT_EQ(runGenerator("\"" + folder.string() + "\" --threads 1 --only " + list, folder / "log"), 0);
    for (const char* name : sample)
        EXPECT_TRUE(readFile(folder / name) == readFile(kPictures / name)) << name << " differs";
    fs::remove_all(folder);
}

TEST(Generator, ReportsUsageErrors)
{
    const fs::path folder = scratchFolder("usage");
    const struct {
        std::string arguments;
        const char* message;
    } cases[] = {
        {"", "no output folder given"},
        {"\"" + folder.string() + "\" --only nosuch", "no picture is called 'nosuch'"},
        {"\"" + folder.string() + "\" --bogus", "unknown option --bogus"},
        {"\"" + folder.string() + "\" --threads 0", "--threads needs a positive number"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runGenerator(c.arguments, folder / "log"), 2) << c.arguments;
        std::ifstream log(folder / "log");
        const std::string text{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
    fs::remove_all(folder);
}

TEST(Generator, ReportsWhatItCannotWrite)
{
    assetgen::FloatImage image(2, 1);
    const assetgen::StoredImage stored = assetgen::storeImage(image, assetgen::PngForm::Rgb8, false);
    try {
        assetgen::writePng(stored, "/nonexistent-folder/picture");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/picture"), std::string::npos) << e.what();
    }
    // A palette picture with more than 256 colours cannot be stored.
    assetgen::FloatImage colourful(257, 1);
    for (int x = 0; x < 257; ++x)
        colourful.set(x, 0, {(x % 256) / 255.0f, x / 256.0f, 0});
    EXPECT_THROW(assetgen::storeImage(colourful, assetgen::PngForm::Palette8, false), std::runtime_error);
}

}  // namespace
