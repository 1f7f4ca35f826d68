/*
 * Encodes rows of pixels as a PNG through libpng into a ".part" file, which takes the target's
 * name only after encoding and closing have both succeeded. write() owns the vectors, the row
 * pointers and the palette split into colours and alphas, and hands encode() plain pointers to
 * them. Failures travel as text: onError stores libpng's message in an ErrorSink and jumps back
 * into encode(), whose result write() prefixes with the path.
 */
#include "tools/pngfile/png_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace pngfile {
namespace {

struct ErrorSink {
    char message[256] = "";
};

// libpng does not allow an error handler to return, so this ends in a jump to encode()'s setjmp.
// The message is copied first, cut to 255 characters if longer.
void onError(png_structp png, png_const_charp message)
{
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

int colourType(Colour colour)
{
    switch (colour) {
    case Colour::Grey:
        return PNG_COLOR_TYPE_GRAY;
    case Colour::Rgb:
        return PNG_COLOR_TYPE_RGB;
    case Colour::Rgba:
        return PNG_COLOR_TYPE_RGBA;
    case Colour::Palette:
        return PNG_COLOR_TYPE_PALETTE;
    }
    return PNG_COLOR_TYPE_RGB;
}

// Empty on success, else libpng's message. No object with a destructor lives across the setjmp:
// libpng reports errors by longjmp.
std::string encode(std::FILE* file, const Layout& layout, png_bytepp rows, const png_color* palette,
                   const png_byte* alphas)
{
    ErrorSink sink;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onError, onWarning);
    if (!png)
        return "out of memory";
    png_infop info = png_create_info_struct(png);
    // setjmp yields 0 on the first pass and 1 when onError jumps, so an error in any libpng call
    // below ends in this one cleanup. Both pointers are set before the setjmp and not reassigned
    // after it, which keeps their values defined after the jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return sink.message[0] ? sink.message : "out of memory";
    }
    png_init_io(png, file);
    // Level 0 is a real choice (stored, not compressed), so only negative values keep the default.
    if (layout.level >= 0)
        png_set_compression_level(png, layout.level);
    if (layout.subFilterOnly)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height),
                 layout.bitDepth, colourType(layout.colour),
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (layout.colour == Colour::Palette) {
        const int entries = static_cast<int>(layout.palette.size());
        png_set_PLTE(png, info, palette, entries);
        png_set_tRNS(png, info, alphas, entries, nullptr);
    }
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return {};
}

}  // namespace

std::string write(const std::string& path, const Layout& layout, const std::vector<const uint8_t*>& rows)
{
    std::vector<png_bytep> rowPointers;
    // Only pointers are gathered, so the caller's pixels must stay alive until write() returns,
    // and there must be layout.height of them. The cast only satisfies libpng's non-const row
    // type.
    for (const uint8_t* row : rows)
        rowPointers.push_back(const_cast<png_bytep>(row));
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    for (const auto& entry : layout.palette) {
        palette.push_back({entry[0], entry[1], entry[2]});
        alphas.push_back(entry[3]);
    }

    const std::string part = path + ".part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (!file)
        return "cannot write '" + part + "': " + std::strerror(errno);
    std::string failure = encode(file, layout, rowPointers.data(), palette.data(), alphas.data());
    // A failed flush shows in fclose; errno says why.
    if (std::fclose(file) != 0 && failure.empty())
        failure = std::strerror(errno);
    if (failure.empty() && std::rename(part.c_str(), path.c_str()) != 0)
        failure = std::strerror(errno);
    if (failure.empty())
        return {};
    std::remove(part.c_str());
    return "cannot write '" + path + "': " + failure;
}

}  // namespace pngfile
