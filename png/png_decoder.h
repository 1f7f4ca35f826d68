// PNG decoder: a whole PNG file in memory to 8-bit RGBA pixels (or its unfiltered samples).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "png/inflate.h"
#include "png/pixel_memory.h"

// Decodes the PNG file data[0..size) and returns 0, or the first error found: one of the codes
// of decode_errors.h, those of the compressed data unchanged from inflateZlib. The checks run in
// the file's order: the header, the chunks, pngErrorImageTooLarge before anything is inflated, the
// compressed data, pngErrorDataTooShort, then the rows (a bad filter type wins over a bad palette
// index in an earlier row).
// CRCs are not checked; ancillary chunks other than tRNS are skipped.
//
// pixels: with convertToRgba, width * height * 4 bytes of RGBA, top row first (16-bit samples
// keep their high byte; sub-byte grey is scaled to 0..255; a tRNS colour key gives alpha 0).
// Without it, the unfiltered samples: rows of width * bytes per pixel for 8 and 16-bit
// samples, one continuous bit stream (no padding at row ends) for 1, 2 and 4-bit samples.
// width, height: the IHDR values whenever the header was read (not after pngErrorEmptyInput,
// pngErrorFileTooShort, pngErrorSignature, pngErrorFirstChunkNotHeader),
// also when a later step fails. On failure the pixels are unspecified.
//
// The rows are unfiltered and placed while the data is inflated, so no buffer of the whole
// decompressed data is made: the output is the only large allocation, made once the data could
// fill it.
int decodePngImage(PixelBytes& pixels, uint32_t& width, uint32_t& height, const unsigned char* data, size_t size,
                   bool convertToRgba);

// The same decoder with more choices.
struct PngDecodeOptions {
    bool convertToRgba = true;
    // RGBA rows bottom row first, as OpenGL takes them; only with convertToRgba.
    bool bottomUp = false;
    // More pixels than this (when not 0) give pngErrorImageTooLarge, before any pixel memory is
    // made: a caller's budget for files it does not trust.
    uint64_t maxPixels = 0;
    // Another inflate stage, with the whole-output inflateZlib's contract, in place of our own
    // (which hands the rows over as it decodes them); only to measure the rest of the decoder
    // against other inflaters.
    int (*inflate)(std::vector<unsigned char>& out, const unsigned char* in, size_t size) = nullptr;
};
int decodePngImage(PixelBytes& pixels, uint32_t& width, uint32_t& height, const unsigned char* data, size_t size,
                   const PngDecodeOptions& options);
