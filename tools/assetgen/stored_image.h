// Pictures in the exact sample layout they take in their PNG file, and the
// RGBA8 view of them that a PNG decoder produces.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/raster.h"

namespace assetgen {

enum class PngForm {
    Grey8,     // colour type 0, 8 bits
    Rgb8,      // colour type 2, 8 bits
    Rgba8,     // colour type 6, 8 bits
    Rgb16,     // colour type 2, 16 bits
    Palette8,  // colour type 3, 8 bits, alpha in tRNS
};

const char* formName(PngForm form);

struct StoredImage {
    int width = 0;
    int height = 0;
    PngForm form = PngForm::Rgb8;
    bool interlaced = false;
    std::vector<uint8_t> rows;                    // packed rows, top to bottom, 16-bit samples big-endian
    std::vector<std::array<uint8_t, 4>> palette;  // Palette8 only: RGBA per entry
};

// Quantises a display-referred picture into `form`. 8-bit colour forms are
// dithered with a fixed hash pattern (no banding in skies); grey and palette
// forms are rounded. Palette8 collects the distinct RGBA8 values in order of
// first appearance and fails when there are more than 256.
StoredImage storeImage(const FloatImage& image, PngForm form, bool interlaced);

// What a decoder asked for 8-bit RGBA returns: palette entries expanded, grey
// replicated, alpha 255 where the file has none, high byte of 16-bit samples.
std::vector<uint8_t> expandToRgba8(const StoredImage& image);

// FNV-1a over RGBA8 pixels: the fingerprint kept in the manifest.
uint64_t pixelHash(const std::vector<uint8_t>& rgba);
std::string hexHash(uint64_t hash);

}  // namespace assetgen
