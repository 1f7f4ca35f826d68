// libpng as the reference PNG writer and reader, in memory.
#pragma once

#include <cstdint>

#include "tests/png/oracle/zlib_oracle.h"

// What libpng is asked to write. Rows are in the file's sample layout: height rows of
// (width * bits per pixel + 7) / 8 bytes, 16-bit samples big-endian.
struct PngContent {
    uint32_t width = 0;
    uint32_t height = 0;
    int colourType = 6;
    int bitDepth = 8;
    bool interlaced = false;
    int filterType = -1;  // 0..4: every row uses that filter; -1: libpng's own choice
    Bytes palette;        // red, green, blue per entry (colour type 3)
    Bytes paletteAlpha;   // tRNS entries (colour type 3)
    bool hasColourKey = false;
    uint16_t keyRed = 0;  // the grey key for colour type 0
    uint16_t keyGreen = 0;
    uint16_t keyBlue = 0;
    Bytes rows;
};

// A PNG file written by libpng at its default compression. Aborts the test run on a libpng error.
Bytes writePngWithLibpng(const PngContent& content);

struct LibpngImage {
    uint32_t width = 0;
    uint32_t height = 0;
    Bytes pixels;
};

// The readers ignore CRCs and fail on libpng's benign errors (such as a palette index beyond the
// palette) and on its warnings (such as an out-of-range colour key), where libpng repairs the file.
// 8-bit RGBA: palette and sub-byte grey expanded, tRNS turned into alpha, 16-bit samples cut to
// their high byte, grey copied to red, green and blue, opaque alpha added. False if libpng fails.
bool readPngRgbaWithLibpng(const Bytes& file, LibpngImage& image);

// The samples as stored, de-interlaced, each row padded to whole bytes. False if libpng fails.
bool readPngRowsWithLibpng(const Bytes& file, LibpngImage& image);
