// The decoder against libpng: files libpng wrote, decoded alike by libpng, by us and by the former
// decoder.
#include "png/png_decoder.h"
#include "tests/png/decode_checks.h"
#include "tests/png/oracle/png_oracle.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Must agree with the oracle's own row size, or writePngWithLibpng throws. 33 one-bit pixels take
// (33 + 7) / 8 = 5 bytes.
size_t rowBytesOf(const PngContent& content)
{
    return (size_t(content.width) * channelsOf(content.colourType) * content.bitDepth + 7) / 8;
}

// Sample `index` of one row in the file layout (MSB first below 8 bits, big-endian at 16).
unsigned getSample(const unsigned char* row, size_t index, int depth)
{
    if (depth == 16)
        return row[2 * index] << 8 | row[2 * index + 1];
    if (depth == 8)
        return row[index];
    // At depth 2, sample 5 starts at bit 10: byte 1, shifted right by 8 - 2 - 2 = 4 and masked
    // with 3.
    const size_t bit = index * depth;
    return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
}

// Below 8 bits `value` must be less than 2^depth: only the old sample's bits are cleared, so a
// larger value would spill into its neighbours.
void setSample(unsigned char* row, size_t index, int depth, unsigned value)
{
    if (depth == 16) {
        row[2 * index] = static_cast<unsigned char>(value >> 8);
        row[2 * index + 1] = static_cast<unsigned char>(value);
    } else if (depth == 8) {
        row[index] = static_cast<unsigned char>(value);
    } else {
        const size_t bit = index * depth;
        const unsigned shift = 8 - depth - bit % 8;
        row[bit / 8] = static_cast<unsigned char>((row[bit / 8] & ~(((1u << depth) - 1) << shift)) | value << shift);
    }
}

// Random samples; with `transparency`, a palette tRNS shorter than the palette, or a colour key
// that pixel 0 matches and pixel 1 misses by one low bit of one sample.
PngContent makeImage(Format format, uint32_t width, uint32_t height, bool transparency, std::mt19937& rng)
{
    PngContent content;
    content.width = width;
    content.height = height;
    content.colourType = format.colourType;
    content.bitDepth = format.bitDepth;
    const size_t rowBytes = rowBytesOf(content);
    content.rows.resize(rowBytes * height);
    // This also fills the padding bits of sub-byte rows; packedSamples leaves them out of the
    // expected data.
    for (auto& byte : content.rows)
        byte = static_cast<unsigned char>(rng());

    const unsigned channels = channelsOf(format.colourType);
    if (format.colourType == 3) {
        // 200 entries at 8 bits, 15 at 4, 3 at 2, and both at 1 bit. Above 1 bit some index values
        // have no entry.
        const unsigned entries = format.bitDepth == 8 ? 200 : (1u << format.bitDepth) - (format.bitDepth > 1);
        content.palette.resize(3 * entries);
        for (auto& byte : content.palette)
            byte = static_cast<unsigned char>(rng());
        // Replaces the random bytes with indices below `entries`, because the libpng readers fail
        // on an index beyond the palette.
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                setSample(&content.rows[y * rowBytes], x, format.bitDepth, rng() % entries);
        if (transparency) {
            // Alphas for 101 of 200 entries, 8 of 15, 2 of 3, or both of 2; entries without one
            // are opaque.
            content.paletteAlpha.resize(entries / 2 + 1);
            for (auto& byte : content.paletteAlpha)
                byte = static_cast<unsigned char>(rng());
        }
    } else if (transparency && (format.colourType == 0 || format.colourType == 2)) {
        unsigned char* row = content.rows.data();
        unsigned key[3] = {};
        for (unsigned c = 0; c < channels; ++c)
            key[c] = getSample(row, c, format.bitDepth);
        content.hasColourKey = true;
        content.keyRed = static_cast<uint16_t>(key[0]);
        content.keyGreen = static_cast<uint16_t>(channels == 3 ? key[1] : 0);
        content.keyBlue = static_cast<uint16_t>(channels == 3 ? key[2] : 0);
        if (width > 1) {
            // Pixel 1 becomes a copy of pixel 0 before one bit is flipped. At 16 bits, samples
            // 0x1234 and 0x1235 have the same high byte, yet only the first is transparent, so the
            // key must be compared before samples are cut to 8 bits.
            for (unsigned c = 0; c < channels; ++c)
                setSample(row, channels + c, format.bitDepth, key[c]);
            const unsigned last = channels + channels - 1;
            setSample(row, last, format.bitDepth, key[channels - 1] ^ 1);
        }
    }
    return content;
}

// The stored samples as one block: rows end to end, sub-byte rows without their padding.
Bytes packedSamples(const PngContent& content)
{
    const size_t rowBytes = rowBytesOf(content);
    const unsigned channels = channelsOf(content.colourType);
    if (content.bitDepth >= 8)
        return content.rows;
    // Five by three 1-bit pixels take 3 bytes as rows but 15 bits, so 2 bytes, when packed. The
    // zero fill fixes the unused bits at the end. Formats below 8 bits have one channel, so x is
    // also the sample index.
    Bytes packed((size_t(content.width) * content.height * channels * content.bitDepth + 7) / 8, 0);
    size_t index = 0;
    for (uint32_t y = 0; y < content.height; ++y)
        for (uint32_t x = 0; x < content.width; ++x, ++index)
            setSample(packed.data(), index, content.bitDepth,
                      getSample(&content.rows[y * rowBytes], x, content.bitDepth));
    return packed;
}

class PngMatchesLibpng : public testing::TestWithParam<Format> {};

TEST_P(PngMatchesLibpng, EveryLayoutFilterAndTransparency)
{
    const Format format = GetParam();
    // Types 4 and 6 carry their own alpha and may not have a tRNS chunk.
    const bool hasTransparencyChunk = format.colourType == 0 || format.colourType == 2 || format.colourType == 3;
    // Seeded by format, so an instance run on its own gets the same images as in the full run.
    std::mt19937 rng(format.colourType * 100 + format.bitDepth);
    // The small sizes leave Adam7 passes empty: 1 x 1 has pass 1 alone, 5 x 3 lacks pass 3, which
    // starts at row 4, and 3 x 10 lacks pass 2, which starts at column 4. 33 x 17 fills all seven.
    const std::pair<uint32_t, uint32_t> sizes[] = {{1, 1}, {5, 3}, {3, 10}, {33, 17}};
    for (bool interlaced : {false, true})
        for (int filter = 0; filter <= 4; ++filter)
            for (auto [width, height] : sizes)
                for (bool transparency : {false, true}) {
                    if (transparency && !hasTransparencyChunk)
                        continue;
                    PngContent content = makeImage(format, width, height, transparency, rng);
                    content.interlaced = interlaced;
                    content.filterType = filter;
                    SCOPED_TRACE(testing::Message() << width << "x" << height << " interlaced " << interlaced
                                                    << " filter " << filter << " tRNS " << transparency);
                    const Bytes file = writePngWithLibpng(content);
                    LibpngImage expected;
                    ASSERT_TRUE(readPngRgbaWithLibpng(file, expected));

                    const DecodeResult rgba = decode(file, true);
                    ASSERT_EQ(0, rgba.code);
                    EXPECT_EQ(width, rgba.width);
                    EXPECT_EQ(height, rgba.height);
                    EXPECT_EQ(expected.pixels, rgba.pixels);

                    // Without RGBA conversion the result is compared with the samples that went
                    // into the file, not with a libpng read.
                    const DecodeResult raw = decode(file, false);
                    ASSERT_EQ(0, raw.code);
                    EXPECT_EQ(packedSamples(content), raw.pixels);
                }
}

INSTANTIATE_TEST_SUITE_P(ColourTypesAndDepths, PngMatchesLibpng, testing::ValuesIn(everyFormat()),
                         [](const testing::TestParamInfo<Format>& info) {
                             // googletest allows only letters, digits and underscores here, and
                             // names must be unique: Type3Depth4, for example.
                             return "Type" + std::to_string(info.param.colourType) + "Depth" +
                                    std::to_string(info.param.bitDepth);
                         });

TEST(PngMatchesReference, LibpngFiles)
{
    std::mt19937 rng(31);
    for (Format format : everyFormat())
        for (bool interlaced : {false, true})
            for (int filter = -1; filter <= 4; ++filter)
                for (auto [width, height] : {std::pair{1u, 1u}, {9u, 4u}, {37u, 13u}}) {
                    // Filters 0, 2 and 4 ask for transparency; -1, 1 and 3 don't, since -1 % 2 is
                    // -1. makeImage ignores the request for types 4 and 6.
                    PngContent content = makeImage(format, width, height, filter % 2 == 0, rng);
                    content.interlaced = interlaced;
                    content.filterType = filter;
                    expectSameAsReference(writePngWithLibpng(content), "libpng file");
                }
}

}  // namespace
