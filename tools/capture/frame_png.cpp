#include "tools/capture/frame_png.h"

#include "tools/pngfile/png_file.h"

#include <vector>

namespace {

constexpr int FastPngLevels = 3;

}  // namespace

std::string writePngFile(const std::string& path, const Frame& frame, int width, int height, int level)
{
    pngfile::Layout layout;
    layout.width = width;
    layout.height = height;
    layout.colour = pngfile::Colour::Rgb;
    layout.level = level;
    // At the fast levels the Sub filter alone costs a third less time than libpng's trial of all
    // five per row, for files a few per cent larger; higher levels are asked for size, so keep it.
    layout.subFilterOnly = level <= FastPngLevels;
    // GL rows run bottom-up.
    const size_t stride = static_cast<size_t>(width) * 3;
    std::vector<const uint8_t*> rows;
    for (int y = height - 1; y >= 0; --y)
        rows.push_back(frame.pixels.data() + static_cast<size_t>(y) * stride);
    return pngfile::write(path, layout, rows);
}
