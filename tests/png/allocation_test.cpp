// A file of a few dozen bytes must not make the decoder reserve what its header claims before the
// data backs it. Its own executable: it replaces the global allocator to see every request (and
// looks at the output's capacity, since large outputs are mapped directly).
#include "png/png_decoder.h"
#include "tests/png/crafting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {
size_t largestRequest = 0;
}

void* operator new(size_t size)
{
    largestRequest = std::max(largestRequest, size);
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, size_t) noexcept
{
    std::free(block);
}

namespace {

TEST(PngAllocation, HugeDeclaredSizesWithLittleDataStaySmall)
{
    struct HugeCase {
        const char* name;
        PngChunk header;
        Bytes scanlines;
        int code;
    };
    const HugeCase cases[] = {
        {"width 0, height 2^32 - 1", ihdrChunk(0, 0xFFFFFFFF, 8, 0), Bytes(100, 0), pngErrorDataTooShort},
        {"width 2^32 - 1, height 0", ihdrChunk(0xFFFFFFFF, 0, 16, 6), {}, 0},
        {"width 2^32 - 1, height 0, Adam7", ihdrChunk(0xFFFFFFFF, 0, 16, 6, 1), {}, 0},
        {"11585 x 11585 RGBA, just below the limit", ihdrChunk(11585, 11585, 8, 6), Bytes(100, 0),
         pngErrorDataTooShort},
        {"30000 x 30000 4-bit grey, Adam7", ihdrChunk(30000, 30000, 4, 0, 1), Bytes(100, 0), pngErrorDataTooShort},
    };
    for (const HugeCase& c : cases) {
        const Bytes file = buildPng({c.header, idatChunk(c.scanlines), iendChunk()});
        PixelBytes pixels;
        uint32_t width, height;
        largestRequest = 0;
        EXPECT_EQ(c.code, decodePngImage(pixels, width, height, file.data(), file.size(), true)) << c.name;
        EXPECT_LE(largestRequest, size_t(1) << 20) << c.name;
        EXPECT_LE(pixels.capacity(), size_t(1) << 20) << c.name;  // large outputs are mapped, not new
    }
}

// A caller's pixel budget refuses a picture whose data would fill it (a few hundred bytes of zeros
// inflate to any size) before its pixels are made; the decoder still gives the size it read.
TEST(PngAllocation, APixelBudgetRefusesAValidPictureBeforeItsPixelsAreMade)
{
    const uint32_t side = 4096;
    const Bytes file = buildPng({ihdrChunk(side, side, 8, 0), idatChunk(Bytes((side + 1) * side, 0)), iendChunk()});
    for (const uint64_t budget : {uint64_t{side} * side - 1, uint64_t{side} * side}) {
        PngDecodeOptions options;
        options.maxPixels = budget;
        PixelBytes pixels;
        uint32_t width = 0, height = 0;
        const int code = decodePngImage(pixels, width, height, file.data(), file.size(), options);
        EXPECT_EQ(width, side);
        EXPECT_EQ(height, side);
        if (budget < uint64_t{side} * side) {
            EXPECT_EQ(code, pngErrorImageTooLarge);
            EXPECT_EQ(pixels.capacity(), 0u);
        } else {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(pixels.size(), size_t{side} * side * 4);
        }
    }
}

}  // namespace
