// PNG decoder: a whole PNG file in memory to 8-bit RGBA pixels (or its unfiltered samples).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "inflate.h"

// Codes this decoder adds to the shared numbering; nothing else uses them.
constexpr int pngErrorDataTooShort = 92;   // the decompressed data holds fewer bytes than the image needs
constexpr int pngErrorImageTooLarge = 93;  // width * height * bits per pixel, or width * height * 4,
                                           // does not fit in 32 bits

// Decodes the PNG file data[0..size) and returns 0, or the first error found:
//   10-26, 49-55, 64, 90, 91  from the compressed data, unchanged from inflateZlib (see inflate.h);
//                             53 also when the file has no IDAT data at all
//   27  the input is shorter than 29 bytes
//   28  the first 8 bytes are not the PNG signature
//   29  the first chunk is not IHDR
//   30  the input ends before the next chunk's length, type and one more byte (also: no IEND)
//   31  colour type other than 0, 2, 3, 4, 6
//   32  compression method not 0
//   33  filter method not 0
//   34  interlace method above 1
//   35  a chunk's type and data run past the end of the input
//   36  a scanline's filter type is above 4
//   37  bit depth not allowed for the colour type
//   38  PLTE with more than 256 entries
//   39  palette tRNS with more entries than the palette has (also: tRNS before PLTE)
//   40  greyscale tRNS whose length is not 2
//   41  truecolour tRNS whose length is not 6
//   42  tRNS in an image with an alpha channel (colour type 4 or 6)
//   46  8-bit palette index at or beyond the number of palette entries (also: no PLTE)
//   47  1, 2 or 4-bit palette index at or beyond the number of palette entries (also: no PLTE)
//   48  empty input (size 0 or no data)
//   63  a chunk length above 2147483647
//   69  an unknown critical chunk (first type letter upper case), including a second IHDR
//   92  pngErrorDataTooShort
//   93  pngErrorImageTooLarge (checked after the chunks are read, before anything is inflated)
// CRCs are not checked; ancillary chunks other than tRNS are skipped.
//
// pixels: with convertToRgba, width * height * 4 bytes of RGBA, top row first (16-bit samples
// keep their high byte; sub-byte grey is scaled to 0..255; a tRNS colour key gives alpha 0).
// Without it, the unfiltered samples: rows of width * bytes per pixel for 8 and 16-bit
// samples, one continuous bit stream (no padding at row ends) for 1, 2 and 4-bit samples.
// width, height: the IHDR values whenever the header was read (not after codes 48, 27, 28, 29),
// also when a later step fails. On failure the pixels are unspecified.
int decodePngImage(std::vector<unsigned char>& pixels, uint32_t& width, uint32_t& height, const unsigned char* data,
                   size_t size, bool convertToRgba);

// The same decoder with more choices.
struct PngDecodeOptions {
    bool convertToRgba = true;
    // RGBA rows bottom row first, as OpenGL takes them; only with convertToRgba.
    bool bottomUp = false;
    // The inflate stage, with inflateZlib's contract; another one only to measure the rest of the
    // decoder against other inflaters.
    int (*inflate)(std::vector<unsigned char>& out, const unsigned char* in, size_t size) = inflateZlib;
};
int decodePngImage(std::vector<unsigned char>& pixels, uint32_t& width, uint32_t& height, const unsigned char* data,
                   size_t size, const PngDecodeOptions& options);
