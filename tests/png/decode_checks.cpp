/*
 * Runs the PNG decoder on files held in memory and compares it with a reference decoder. Both
 * decode overloads end in the one that takes options, which copies the decoder's pixels into Bytes
 * so that results compare directly. The comparison decodes a file in both output forms, then keeps
 * the RGBA result as the yardstick for a bottom-up decode.
 */
#include "tests/png/decode_checks.h"

#include "png/png_decoder.h"
#include "tests/png/reference/reference.h"

#include <gtest/gtest.h>

#include <algorithm>

const std::vector<Format>& everyFormat()
{
    static const std::vector<Format> formats = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                                                {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    return formats;
}

unsigned channelsOf(int colourType)
{
    // Types 0 and 3 both give 1: a grey sample or a palette index.
    return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
}

DecodeResult decode(const Bytes& file, const PngDecodeOptions& options)
{
    DecodeResult result;
    PixelBytes pixels;
    result.code = decodePngImage(pixels, result.width, result.height, file.data(), file.size(), options);
    result.pixels.assign(pixels.begin(), pixels.end());
    return result;
}

DecodeResult decode(const Bytes& file, bool convertToRgba)
{
    PngDecodeOptions options;
    options.convertToRgba = convertToRgba;
    return decode(file, options);
}

void expectSameAsReference(const Bytes& file, const std::string& name)
{
    DecodeResult rgba;
    for (bool convertToRgba : {true, false}) {
        DecodeResult expected;
        expected.code = reference::decodePngImage(expected.pixels, expected.width, expected.height, file.data(),
                                                  file.size(), convertToRgba);
        const DecodeResult actual = decode(file, convertToRgba);
        ASSERT_EQ(expected.code, actual.code) << name << ", RGBA " << convertToRgba;
        // For these four codes the size is left uncompared; other failures must still report the
        // reference's width and height.
        const bool sizeRead = expected.code != pngErrorEmptyInput && expected.code != pngErrorFileTooShort &&
                              expected.code != pngErrorSignature && expected.code != pngErrorFirstChunkNotHeader;
        if (sizeRead) {
            ASSERT_EQ(expected.width, actual.width) << name;
            ASSERT_EQ(expected.height, actual.height) << name;
        }
        if (expected.code == 0) {
            ASSERT_EQ(expected.pixels, actual.pixels) << name << ", RGBA " << convertToRgba;
        }
        if (convertToRgba)
            rgba = actual;
    }
    // convertToRgba keeps its default here, and the row comparison below counts on 4 bytes a
    // pixel.
    PngDecodeOptions bottomUp;
    bottomUp.bottomUp = true;
    const DecodeResult flipped = decode(file, bottomUp);
    ASSERT_EQ(rgba.code, flipped.code) << name << ", bottom-up";
    if (rgba.code != 0)
        return;
    const size_t rowBytes = size_t(rgba.width) * 4;
    // Row y must equal flipped row height - 1 - y: with 5 rows, row 0 meets row 4 and row 2 meets
    // itself.
    for (uint32_t y = 0; y < rgba.height; ++y)
        ASSERT_TRUE(std::equal(rgba.pixels.begin() + y * rowBytes, rgba.pixels.begin() + (y + 1) * rowBytes,
                               flipped.pixels.begin() + (rgba.height - 1 - y) * rowBytes))
            << name << ", bottom-up row " << y;
}
