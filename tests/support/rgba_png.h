// Test pictures: 8-bit RGBA rows, top row first, written as a PNG through the tools' writer.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pngfile/png_file.h"

inline void writeRgbaPng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba)
{
    pngfile::Layout layout;
    layout.width = width;
    layout.height = height;
    layout.colour = pngfile::Colour::Rgba;
    std::vector<const uint8_t*> rows;
    for (int y = 0; y < height; ++y)
        rows.push_back(&rgba[static_cast<size_t>(y) * width * 4]);
    ASSERT_EQ(pngfile::write(path, layout, rows), "");
}
