// Any input: no crash and no undefined behaviour. Both output forms give the former decoder's
// error code, size report and pixels; bottom-up RGBA is top-down RGBA with its rows reversed. The
// two forms agree (RGBA succeeds with width * height * 4 bytes exactly when the raw decode
// succeeds, bar an out-of-range palette index), and whatever libpng decodes (CRCs ignored) we
// decode to the same RGBA; libpng is stricter, so the converse does not hold.
#include "png/png_decoder.h"
#include "tests/png/reference/reference.h"
#ifndef ORBIDANE_WITHOUT_LIBPNG
#include "tests/png/oracle/png_oracle.h"
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The inflate stage on exact-size heap blocks: the compressed data copied out of the decoder's
// vector, and the inflated rows trimmed to their size, so that ASan sees a read past the end of
// either (a vector's spare capacity would hide it).
int inflateExact(std::vector<unsigned char>& out, const unsigned char* in, size_t size)
{
    const std::unique_ptr<unsigned char[]> copy(new unsigned char[size]);
    std::copy_n(in, size, copy.get());
    const int result = inflateZlib(out, copy.get(), size);
    out.shrink_to_fit();
    return result;
}

PngDecodeOptions exactOptions(bool convertToRgba, bool bottomUp)
{
    PngDecodeOptions options;
    options.convertToRgba = convertToRgba;
    options.bottomUp = bottomUp;
    options.inflate = inflateExact;
    return options;
}

// The same code as the former decoder, the size it reported where it read the header, and its
// pixels on success.
void matchReference(const PixelBytes& pixels, uint32_t width, uint32_t height, int result, const uint8_t* data,
                    size_t size, bool convertToRgba)
{
    std::vector<unsigned char> expected;
    uint32_t expectedWidth = 0, expectedHeight = 0;
    const int expectedResult =
        reference::decodePngImage(expected, expectedWidth, expectedHeight, data, size, convertToRgba);
    const bool sizeRead = result != pngErrorEmptyInput && result != pngErrorFileTooShort &&
                          result != pngErrorSignature && result != pngErrorFirstChunkNotHeader;
    if (result != expectedResult || (sizeRead && (width != expectedWidth || height != expectedHeight)) ||
        (result == 0 && !std::equal(pixels.begin(), pixels.end(), expected.begin(), expected.end())))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PixelBytes rgba, raw, flipped;
    uint32_t width = 0, height = 0, rawWidth = 0, rawHeight = 0;
    const int rgbaResult = decodePngImage(rgba, width, height, data, size, exactOptions(true, false));
    const int rawResult = decodePngImage(raw, rawWidth, rawHeight, data, size, exactOptions(false, false));
    matchReference(rgba, width, height, rgbaResult, data, size, true);
    matchReference(raw, rawWidth, rawHeight, rawResult, data, size, false);
    const bool paletteIndexError = rgbaResult == pngErrorPaletteIndex || rgbaResult == pngErrorSubBytePaletteIndex;
    if (rgbaResult != rawResult && !(rawResult == 0 && paletteIndexError))
        std::abort();
    if (rgbaResult == 0 && (rgba.size() != uint64_t(width) * height * 4 || width != rawWidth || height != rawHeight))
        std::abort();

    if (decodePngImage(flipped, rawWidth, rawHeight, data, size, exactOptions(true, true)) != rgbaResult)
        std::abort();
    if (rgbaResult == 0 && !rgba.empty()) {  // a picture without pixels may still claim millions of rows
        const size_t rowBytes = size_t(width) * 4;
        for (uint32_t y = 0; y < height; ++y)
            if (!std::equal(rgba.begin() + y * rowBytes, rgba.begin() + (y + 1) * rowBytes,
                            flipped.begin() + (height - 1 - y) * rowBytes))
                std::abort();
    }

#ifndef ORBIDANE_WITHOUT_LIBPNG  // the Windows build's replay: mingw has no libpng
    // libpng reserves the whole image before reading any data: only ask it about modest sizes.
    constexpr uint64_t libpngPixelLimit = uint64_t(1) << 24;
    LibpngImage expected;
    if (uint64_t(width) * height <= libpngPixelLimit && readPngRgbaWithLibpng(Bytes(data, data + size), expected) &&
        (rgbaResult != 0 || expected.width != width || expected.height != height ||
         !std::equal(rgba.begin(), rgba.end(), expected.pixels.begin(), expected.pixels.end())))
        std::abort();
#endif
    return 0;
}
