#include "png_write.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace assetgen {
namespace {

struct ErrorSink {
    char message[256] = "";
};

void onError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

int colourType(PngForm form) {
    switch (form) {
    case PngForm::Grey8: return PNG_COLOR_TYPE_GRAY;
    case PngForm::Rgb8:
    case PngForm::Rgb16: return PNG_COLOR_TYPE_RGB;
    case PngForm::Rgba8: return PNG_COLOR_TYPE_RGBA;
    case PngForm::Palette8: return PNG_COLOR_TYPE_PALETTE;
    }
    return PNG_COLOR_TYPE_RGB;
}

// Returns an empty string on success, else libpng's message. Kept free of C++
// objects with destructors because libpng reports errors by longjmp.
std::string encode(const StoredImage& image, std::FILE* file, png_bytep* rowPointers,
                   const png_color* palette, const png_byte* alphas) {
    ErrorSink sink;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onError, onWarning);
    if (!png) return "out of memory";
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return sink.message[0] ? sink.message : "out of memory";
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
                 image.form == PngForm::Rgb16 ? 16 : 8, colourType(image.form),
                 image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (image.form == PngForm::Palette8) {
        const int entries = static_cast<int>(image.palette.size());
        png_set_PLTE(png, info, palette, entries);
        png_set_tRNS(png, info, alphas, entries, nullptr);
    }
    png_write_info(png, info);
    png_write_image(png, rowPointers);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return {};
}

} // namespace

void writePng(const StoredImage& image, const std::string& path) {
    const size_t rowBytes = image.rows.size() / static_cast<size_t>(image.height);
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(image.rows.data() + rowBytes * y);
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    for (const auto& e : image.palette) {
        palette.push_back({e[0], e[1], e[2]});
        alphas.push_back(e[3]);
    }

    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot create " + temporary + ": " + std::strerror(errno));
    std::string failure = encode(image, file, rows.data(), palette.data(), alphas.data());
    if (std::fclose(file) != 0 && failure.empty()) failure = std::strerror(errno);
    if (failure.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) failure = std::strerror(errno);
    if (!failure.empty()) {
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot write " + path + ": " + failure);
    }
}

} // namespace assetgen
