// The one PNG writer of the tools and tests (libpng): every form the picture generator needs,
// rows in any order, and a file that appears whole or not at all.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pngfile {

enum class Colour { Grey, Rgb, Rgba, Palette };

struct Layout {
    int width = 0;
    int height = 0;
    Colour colour = Colour::Rgb;
    int bitDepth = 8;  // 8, or 16 for Grey, Rgb and Rgba
    bool interlaced = false;
    std::vector<std::array<uint8_t, 4>> palette;  // Palette: RGB and alpha (tRNS) per entry
    int level = -1;          // zlib level 0..9; -1 for libpng's default
    bool subFilterOnly = false;  // the Sub filter on every row instead of libpng's per-row choice
};

// Writes `rows` (top row first, each the layout's width in its form) under a temporary name beside
// `path` ("<path>.part") and renames it to `path`. Returns an empty text, or why it failed, with
// nothing left behind.
std::string write(const std::string& path, const Layout& layout, const std::vector<const uint8_t*>& rows);

}  // namespace pngfile
