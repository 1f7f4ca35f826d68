// What the PNG decoder tests share: the formats, one decode, and the comparison with the former
// decoder.
#pragma once

#include "png/png_decoder.h"
#include "tests/png/oracle/zlib_oracle.h"

#include <cstdint>
#include <string>
#include <vector>

struct Format {
    int colourType;
    int bitDepth;
};
// Every colour type with every bit depth it allows.
const std::vector<Format>& everyFormat();
unsigned channelsOf(int colourType);

struct DecodeResult {
    int code = -1;
    uint32_t width = 0;
    uint32_t height = 0;
    Bytes pixels;
};
// Our decoder, its pixels copied out of its own storage.
DecodeResult decode(const Bytes& file, const PngDecodeOptions& options);
DecodeResult decode(const Bytes& file, bool convertToRgba = true);

// The same code, size report and pixels in both output forms; bottom-up RGBA is top-down RGBA with
// its rows in reverse order, and fails alike.
void expectSameAsReference(const Bytes& file, const std::string& name);
