#include "png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int FastPngLevels = 3;

// No C++ object lives across the setjmp, so libpng's longjmp on an error skips no destructor.
bool encodePng(std::FILE* file, const unsigned char* rgb, int width, int height, int level)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, level);
    // At the fast levels the Sub filter alone costs a third less time than libpng's trial of all
    // five per row, for files a few per cent larger; higher levels are asked for size, so keep it.
    if (level <= FastPngLevels)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // GL rows run bottom-up.
    const size_t stride = static_cast<size_t>(width) * 3;
    for (int y = height - 1; y >= 0; --y)
        png_write_row(png, rgb + static_cast<size_t>(y) * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::string writePngFile(const std::string& path, const Frame& frame, int width, int height, int level)
{
    const std::string part = path + ".part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (!file)
        return "cannot write '" + part + "': " + std::strerror(errno);
    // libpng stops at a failed write, and a failed flush shows in fclose; errno says why.
    const bool encoded = encodePng(file, frame.pixels.data(), width, height, level);
    const bool closed = std::fclose(file) == 0;
    if (encoded && closed && std::rename(part.c_str(), path.c_str()) == 0)
        return {};
    const std::string reason = std::strerror(errno);
    std::remove(part.c_str());
    return "cannot write '" + path + "': " + reason;
}
