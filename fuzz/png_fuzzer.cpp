// Any input: no crash and no undefined behaviour. The two output forms agree (RGBA succeeds with
// width * height * 4 bytes exactly when the raw decode succeeds, bar an out-of-range palette
// index), and whatever libpng decodes (CRCs ignored) we decode to the same RGBA; libpng is
// stricter, so the converse does not hold.
#include "png_decoder.h"
#include "png_oracle.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> rgba, raw;
    uint32_t width = 0, height = 0, rawWidth = 0, rawHeight = 0;
    const int rgbaResult = decodePngImage(rgba, width, height, data, size, true);
    const int rawResult = decodePngImage(raw, rawWidth, rawHeight, data, size, false);
    const bool paletteIndexError = rgbaResult == 46 || rgbaResult == 47;
    if (rgbaResult != rawResult && !(rawResult == 0 && paletteIndexError)) std::abort();
    if (rgbaResult == 0 && (rgba.size() != uint64_t(width) * height * 4 || width != rawWidth || height != rawHeight))
        std::abort();

    // libpng reserves the whole image before reading any data: only ask it about modest sizes.
    constexpr uint64_t libpngPixelLimit = uint64_t(1) << 24;
    LibpngImage expected;
    if (uint64_t(width) * height <= libpngPixelLimit && readPngRgbaWithLibpng(Bytes(data, data + size), expected) &&
        (rgbaResult != 0 || expected.width != width || expected.height != height || expected.pixels != rgba))
        std::abort();
    return 0;
}
