// The decoder on hand-made files and against the former decoder; needs zlib but not libpng.
#include "png/png_decoder.h"
#include "tests/png/crafting.h"
#include "tests/png/decode_checks.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <set>
#include <string>

namespace {

// ---- Hand-made files -----------------------------------------------------------------------

// A 2 x 2 8-bit greyscale image: filter byte 0 and two samples per row.
const Bytes greyScanlines = {0, 10, 20, 0, 30, 40};
// Without tRNS a grey sample v becomes v, v, v, 255.
const Bytes greyRgba = {10, 10, 10, 255, 20, 20, 20, 255, 30, 30, 30, 255, 40, 40, 40, 255};

Bytes greyFile()
{
    return buildPng({ihdrChunk(2, 2, 8, 0), idatChunk(greyScanlines), iendChunk()});
}

// greyFile with IHDR byte `offset` (0..12) replaced.
Bytes greyFileWithHeaderByte(size_t offset, unsigned char value)
{
    // IHDR data holds the width at bytes 0 to 3, the height at 4 to 7, then one byte each for bit
    // depth (8), colour type (9), compression (10), filter (11) and interlace method (12).
    PngChunk header = ihdrChunk(2, 2, 8, 0);
    header.data[offset] = value;
    return buildPng({header, idatChunk(greyScanlines), iendChunk()});
}

// Puts `before` between the header and a single IDAT, in the order given, so a case can choose
// where PLTE, tRNS or a stray chunk stands. `scanlines` must include the filter bytes.
Bytes withHeader(PngChunk header, const Bytes& scanlines, std::vector<PngChunk> before = {})
{
    before.insert(before.begin(), header);
    before.push_back(idatChunk(scanlines));
    before.push_back(iendChunk());
    return buildPng(before);
}

// All entries are the same colour; the malformed cases depend on the number of entries alone.
PngChunk paletteChunk(size_t entries)
{
    return {"PLTE", Bytes(3 * entries, 7)};
}

// `code` is the error the decoder must return for `file`; `name` is printed when a check fails.
struct PngCase {
    std::string name;
    Bytes file;
    int code;
};

// Three tests share this list: the check of each code, the check that no png code lacks a file,
// and the comparison with the reference decoder. A new case has to hold in all of them.
std::vector<PngCase> malformedFiles()
{
    std::vector<PngCase> cases;
    const Bytes valid = greyFile();
    // 8 signature bytes, then 4 for the length, 4 for the type, 13 of data and 4 of CRC: 33.
    const size_t firstChunk = 33;  // after the signature and IHDR

    // The last IHDR data byte, the interlace method, is at index 28, so 28 bytes end just before
    // it.
    cases.push_back({"28 bytes", Bytes(valid.begin(), valid.begin() + 28), pngErrorFileTooShort});
    Bytes badSignature = valid;
    badSignature[1] = 'p';
    cases.push_back({"signature", badSignature, pngErrorSignature});
    // The tEXt chunk has 13 data bytes like an IHDR, so its type is what gives it away, not its
    // length.
    cases.push_back(
        {"first chunk not IHDR", buildPng({{"tEXt", Bytes(13, 'a')}, iendChunk()}), pngErrorFirstChunkNotHeader});
    cases.push_back({"header only", Bytes(valid.begin(), valid.begin() + firstChunk), pngErrorChunkHeaderPastEnd});
    cases.push_back(
        {"no IEND", buildPng({ihdrChunk(2, 2, 8, 0), idatChunk(greyScanlines)}), pngErrorChunkHeaderPastEnd});
    // Ends right after the IEND type. One more byte is enough for success, as
    // IendNeedsOnlyOneByteBeyondItsType shows.
    cases.push_back({"IEND without its CRC", Bytes(valid.begin(), valid.end() - 4), pngErrorChunkHeaderPastEnd});
    for (unsigned char type : {1, 5, 7})
        cases.push_back({"colour type " + std::to_string(type), greyFileWithHeaderByte(9, type), pngErrorColourType});
    cases.push_back({"compression method", greyFileWithHeaderByte(10, 1), pngErrorCompressionMethod});
    cases.push_back({"filter method", greyFileWithHeaderByte(11, 1), pngErrorFilterMethod});
    cases.push_back({"interlace method", greyFileWithHeaderByte(12, 2), pngErrorInterlaceMethod});
    {
        PngChunk header = ihdrChunk(2, 2, 8, 7);
        header.data[10] = 1;
        cases.push_back(
            {"methods are checked before the colour type", buildPng({header, iendChunk()}), pngErrorCompressionMethod});
    }
    // The pairs are colour type, then depth, while ihdrChunk takes the depth first. Each depth is
    // valid for some other colour type, except 3, which is valid for none.
    for (auto [type, depth] : {std::pair{0, 3}, {2, 4}, {3, 16}, {4, 4}, {6, 1}})
        cases.push_back({"depth " + std::to_string(depth) + " for type " + std::to_string(type),
                         buildPng({ihdrChunk(2, 2, depth, type), iendChunk()}), pngErrorBitDepth});
    {
        Bytes file = valid;
        // The length field of IDAT starts at byte 33. The size of the whole file can't fit behind
        // it, whatever the compressed length is.
        putBigEndian32(&file[firstChunk], uint32_t(file.size()));  // IDAT claims more than is left
        cases.push_back({"chunk past the end", file, pngErrorChunkPastEnd});
        // PNG limits a chunk length to 2^31 - 1, so this is the smallest length that is too large
        // in itself, and it must get its own code rather than the one above.
        putBigEndian32(&file[firstChunk], 0x80000000u);
        cases.push_back({"chunk length 2^31", file, pngErrorChunkLengthTooLarge});
    }
    // 771 bytes are 257 entries, one too many. The 770 bytes of a later test still pass, being 256
    // entries and two spare bytes.
    cases.push_back({"PLTE of 771 bytes", withHeader(ihdrChunk(2, 2, 8, 3), greyScanlines, {{"PLTE", Bytes(771, 1)}}),
                     pngErrorPaletteTooLarge});
    // The palette that follows has room for 100 alphas, but when tRNS is read there are no entries
    // yet, so even one alpha is beyond the palette.
    cases.push_back({"tRNS before PLTE",
                     withHeader(ihdrChunk(2, 2, 8, 3), greyScanlines, {{"tRNS", {0}}, paletteChunk(100)}),
                     pngErrorTransparencyBeyondPalette});
    cases.push_back({"tRNS longer than the palette",
                     withHeader(ihdrChunk(2, 2, 8, 3), greyScanlines, {paletteChunk(2), {"tRNS", {0, 0, 0}}}),
                     pngErrorTransparencyBeyondPalette});
    // A grey key is one 16-bit sample (2 bytes), an RGB key three (6 bytes); this case and the
    // next each use the other's length.
    cases.push_back({"grey tRNS of 6 bytes", withHeader(ihdrChunk(2, 2, 8, 0), greyScanlines, {{"tRNS", Bytes(6, 0)}}),
                     pngErrorGreyKeyLength});
    cases.push_back({"RGB tRNS of 2 bytes",
                     withHeader(ihdrChunk(2, 1, 8, 2), {0, 1, 2, 3, 4, 5, 6}, {{"tRNS", Bytes(2, 0)}}),
                     pngErrorTruecolourKeyLength});
    cases.push_back({"tRNS with grey alpha", withHeader(ihdrChunk(1, 1, 8, 4), {0, 1, 2}, {{"tRNS", Bytes(2, 0)}}),
                     pngErrorTransparencyWithAlpha});
    cases.push_back({"tRNS with RGBA", withHeader(ihdrChunk(1, 1, 8, 6), {0, 1, 2, 3, 4}, {{"tRNS", Bytes(2, 0)}}),
                     pngErrorTransparencyWithAlpha});
    // Of the indices 1 and 2, the first is the last valid one in a palette of two entries and the
    // second is the first to miss.
    cases.push_back({"8-bit index past the palette", withHeader(ihdrChunk(2, 1, 8, 3), {0, 1, 2}, {paletteChunk(2)}),
                     pngErrorPaletteIndex});
    cases.push_back(
        {"8-bit palette image without PLTE", withHeader(ihdrChunk(2, 1, 8, 3), {0, 0, 0}), pngErrorPaletteIndex});
    // The byte holds the 2-bit indices 0, 1, 2 and 3; with three entries just the last pixel
    // misses.
    cases.push_back({"2-bit index past the palette",
                     withHeader(ihdrChunk(4, 1, 2, 3), {0, 0b00011011}, {paletteChunk(3)}),
                     pngErrorSubBytePaletteIndex});
    cases.push_back(
        {"1-bit palette image without PLTE", withHeader(ihdrChunk(1, 1, 1, 3), {0, 0}), pngErrorSubBytePaletteIndex});
    // A capital first letter marks a chunk as critical, so a decoder that doesn't know it may not
    // skip it.
    cases.push_back({"unknown critical chunk", withHeader(ihdrChunk(2, 2, 8, 0), greyScanlines, {{"ABCD", {}}}),
                     pngErrorUnknownCriticalChunk});
    cases.push_back({"second IHDR", withHeader(ihdrChunk(2, 2, 8, 0), greyScanlines, {ihdrChunk(2, 2, 8, 0)}),
                     pngErrorUnknownCriticalChunk});
    cases.push_back({"filter type 5", withHeader(ihdrChunk(2, 2, 8, 0), {0, 10, 20, 5, 30, 40}), pngErrorFilterType});
    // 2 x 2 Adam7: pass 1 holds pixel (0,0), pass 6 pixel (1,0), pass 7 the second row.
    cases.push_back({"filter type 5 in an Adam7 pass", withHeader(ihdrChunk(2, 2, 8, 0, 1), {0, 10, 0, 20, 5, 30, 40}),
                     pngErrorFilterType});
    cases.push_back({"a row missing", withHeader(ihdrChunk(2, 2, 8, 0), {0, 10, 20}), pngErrorDataTooShort});
    // Passes 1, 6 and 7 need 2 + 2 + 3 = 7 bytes; here the last sample of pass 7 is missing.
    cases.push_back(
        {"an Adam7 pass cut short", withHeader(ihdrChunk(2, 2, 8, 0, 1), {0, 10, 0, 20, 0, 30}), pngErrorDataTooShort});
    // Rows without pixels still have their filter byte, so three rows need three bytes and get
    // two.
    cases.push_back(
        {"zero width, a filter byte missing", withHeader(ihdrChunk(0, 3, 8, 0), {0, 0}), pngErrorDataTooShort});
    // 2^16 * 2^14 * 4 is 2^32, one more than 32 bits hold. At 1 bit per pixel the product with the
    // bit depth is just 2^30, so this case tests the RGBA size alone.
    cases.push_back({"width * height * 4 overflows", withHeader(ihdrChunk(65536, 16384, 1, 0), greyScanlines),
                     pngErrorImageTooLarge});
    // The counterpart: 2^13 * 2^13 * 64 bits is 2^32, while the RGBA size, 2^28 bytes, would fit.
    cases.push_back({"width * height * bpp overflows", withHeader(ihdrChunk(8192, 8192, 16, 6), greyScanlines),
                     pngErrorImageTooLarge});
    cases.push_back({"no IDAT", buildPng({ihdrChunk(2, 2, 8, 0), iendChunk()}), inflateErrorStreamTooShort});
    // The two header bytes, read as one big-endian number, must be a multiple of 31: 0x789C is 31
    // * 996, and 0x789D leaves 1.
    cases.push_back({"bad zlib header", buildPng({ihdrChunk(2, 2, 8, 0), {"IDAT", {0x78, 0x9D, 3, 0}}, iendChunk()}),
                     inflateErrorHeaderCheck});
    {
        // Symbol 257 asks for 3 bytes and distance symbol 0 for 1 byte back, where nothing has
        // been written yet; 256 ends the block.
        DeflateWriter w;  // a match before any output
        w.blockHeader(true, 1), w.fixedSymbol(257), w.fixedDistance(0), w.fixedSymbol(256);
        cases.push_back({"inflate's own codes pass through",
                         buildPng({ihdrChunk(2, 2, 8, 0), {"IDAT", w.stream()}, iendChunk()}),
                         inflateErrorDistanceTooFar});
    }
    return cases;
}

TEST(PngDecoder, EachMalformedFileFailsWithItsCode)
{
    for (const PngCase& c : malformedFiles())
        EXPECT_EQ(c.code, decode(c.file).code) << c.name;
}

// Each code of the file has a case above (pngErrorEmptyInput below); a code added to the list
// needs one too.
TEST(PngDecoder, EveryPngCodeHasAMalformedFile)
{
    std::set<int> tested{pngErrorEmptyInput};
    for (const PngCase& c : malformedFiles())
        tested.insert(c.code);
    // malformedFiles also yields inflate codes; the stage test keeps this check to the codes of
    // the PNG stage.
    for (const DecodeErrorInfo& error : decodeErrors)
        if (error.stage == DecodeStage::png) {
            EXPECT_EQ(1u, tested.count(error.code)) << "no file fails with " << error.code << ": " << error.meaning;
        }
}

TEST(PngDecoder, EmptyInputIsRefused)
{
    const Bytes file = greyFile();
    PixelBytes pixels;
    uint32_t width, height;
    // Each call has one bad argument, a zero size or a null pointer, and either must be enough.
    EXPECT_EQ(pngErrorEmptyInput, decodePngImage(pixels, width, height, file.data(), 0, true));
    EXPECT_EQ(pngErrorEmptyInput, decodePngImage(pixels, width, height, nullptr, file.size(), true));
}

TEST(PngDecoder, ReportsTheSizeWhenALaterStepFails)
{
    // The file ends after IHDR, so decoding fails at the next chunk header, when the size is
    // already known.
    const DecodeResult result = decode(buildPng({ihdrChunk(300, 7, 8, 0)}));
    EXPECT_EQ(pngErrorChunkHeaderPastEnd, result.code);
    EXPECT_EQ(300u, result.width);
    EXPECT_EQ(7u, result.height);
}

TEST(PngDecoder, IgnoresCrcsAncillaryChunksAndBytesAfterIend)
{
    // One zlib stream is cut into three IDAT chunks with ancillary chunks between them. The pieces
    // form a stream only when joined in order, so the decoder has to carry on across the gaps.
    const Bytes stream = compressWithZlib(greyScanlines, 9, Z_DEFAULT_STRATEGY);
    const size_t third = stream.size() / 3;
    Bytes file = buildPng({ihdrChunk(2, 2, 8, 0),
                           {"gAMA", {0, 0, 177, 143}},
                           {"IDAT", Bytes(stream.begin(), stream.begin() + third)},
                           {"tEXt", {'k', 0, 'v'}},
                           {"IDAT", Bytes(stream.begin() + third, stream.begin() + 2 * third)},
                           {"prVt", Bytes(5, 'x')},
                           {"IDAT", Bytes(stream.begin() + 2 * third, stream.end())},
                           iendChunk()});
    // A chunk at `start` has its CRC at start + 8 + length and takes 12 + length bytes in all. For
    // IHDR, start is 8 and length 13: the CRC is at 29 and the next chunk at 33.
    for (size_t start = 8; start < file.size();) {  // break every CRC, the header's too
        const size_t length =
            size_t(file[start]) << 24 | file[start + 1] << 16 | file[start + 2] << 8 | file[start + 3];
        file[start + 8 + length] ^= 0xFF;
        start += 12 + length;
    }
    // Added after the loop, which would otherwise read these bytes as another chunk.
    file.insert(file.end(), {'j', 'u', 'n', 'k'});
    const DecodeResult result = decode(file);
    ASSERT_EQ(0, result.code);
    EXPECT_EQ(greyRgba, result.pixels);
}

TEST(PngDecoder, IendNeedsOnlyOneByteBeyondItsType)
{
    // Keeps one of the four CRC bytes of IEND; with none the file fails, as in the case "IEND
    // without its CRC".
    const Bytes file = greyFile();
    const DecodeResult result = decode(Bytes(file.begin(), file.end() - 3));
    ASSERT_EQ(0, result.code);
    EXPECT_EQ(greyRgba, result.pixels);
}

TEST(PngDecoder, PaletteOf770BytesIsReadWithItsTrailingBytesIgnored)
{
    // 770 is 256 * 3 + 2. The pixel uses entry 255, at bytes 765 to 767, so the last whole entry
    // must survive though two bytes follow it.
    Bytes palette(770, 0);
    palette[3 * 255] = 1, palette[3 * 255 + 1] = 2, palette[3 * 255 + 2] = 3;
    Bytes alpha(256, 200);
    alpha[255] = 9;
    const DecodeResult result =
        decode(withHeader(ihdrChunk(1, 1, 8, 3), {0, 255}, {{"PLTE", palette}, {"tRNS", alpha}}));
    ASSERT_EQ(0, result.code);
    EXPECT_EQ((Bytes{1, 2, 3, 9}), result.pixels);
}

TEST(PngDecoder, LaterPaletteReplacesTheEarlierOneAndItsAlpha)
{
    // The first tRNS makes entry 0 transparent; the second PLTE must set it back to 255. Its five
    // bytes make one entry, 5, 6, 7, and the other two are ignored.
    const DecodeResult result = decode(
        withHeader(ihdrChunk(1, 1, 8, 3), {0, 0}, {{"PLTE", {1, 1, 1}}, {"tRNS", {0}}, {"PLTE", {5, 6, 7, 8, 9}}}));
    ASSERT_EQ(0, result.code);
    EXPECT_EQ((Bytes{5, 6, 7, 255}), result.pixels);
}

TEST(PngDecoder, ZeroWidthOrHeightGivesNoPixels)
{
    struct ZeroCase {
        const char* name;
        Bytes file;
    };
    const ZeroCase cases[] = {
        {"width 0: one filter byte per row", withHeader(ihdrChunk(0, 3, 8, 0), {0, 1, 4})},
        {"height 0", withHeader(ihdrChunk(5, 0, 16, 6), {})},
        {"width 0, Adam7: no data", withHeader(ihdrChunk(0, 9, 1, 0, 1), {})},
    };
    for (const ZeroCase& c : cases) {
        const DecodeResult result = decode(c.file);
        EXPECT_EQ(0, result.code) << c.name;
        EXPECT_TRUE(result.pixels.empty()) << c.name;
    }
    // Filter bytes are checked even in rows without pixels: the second row's 5 is an error.
    EXPECT_EQ(pngErrorFilterType, decode(withHeader(ihdrChunk(0, 2, 8, 0), {0, 5})).code);
}

// ---- Differential against the former decoder -----------------------------------------------

TEST(PngMatchesReference, MalformedFiles)
{
    for (const PngCase& c : malformedFiles())
        expectSameAsReference(c.file, c.name);
}

// The unfiltered bytes each row takes, in file order (Adam7: pass by pass, empty passes left out).
std::vector<size_t> rowLengths(uint32_t width, uint32_t height, unsigned bpp, bool interlaced)
{
    // Each pass is first column, first row, column step, row step.
    static const unsigned adam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::vector<size_t> rows;
    for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
        const unsigned* p = interlaced ? adam7[pass] : adam7[6];
        // The number of columns from p[0] on in steps of p[2], rounded up. Adding the step before
        // subtracting the start keeps the unsigned sum from wrapping: for width 3, pass 2 gives (3
        // + 8 - 1 - 4) / 8 = 0.
        const size_t passWidth = interlaced ? (width + p[2] - 1 - p[0]) / p[2] : width;
        const size_t passHeight = interlaced ? (height + p[3] - 1 - p[1]) / p[3] : height;
        // An empty Adam7 pass has no filter bytes, whereas a plain image of width 0 keeps one per
        // row and so gets rows of length 0.
        if (passWidth == 0 && interlaced)
            continue;
        rows.insert(rows.end(), passHeight, (passWidth * bpp + 7) / 8);
    }
    return rows;
}

// Random samples under random filter types (now and then an invalid one), random palettes that
// some indices miss, colour keys, and data cut short: every filter at every pixel width, against
// the order of the errors.
TEST(PngMatchesReference, RandomScanlinesInEveryFormat)
{
    // The fixed seed gives the same files on every run, so the round named in a failure can be
    // reproduced.
    std::mt19937 rng(32);
    for (Format format : everyFormat())
        for (int round = 0; round < 60; ++round) {
            // Zero is a possible width and height, so empty images and empty passes come up too.
            const uint32_t width = rng() % 40, height = rng() % 14;
            const bool interlaced = rng() % 2;
            const unsigned bpp = channelsOf(format.colourType) * format.bitDepth;
            Bytes scanlines;
            for (size_t length : rowLengths(width, height, bpp, interlaced)) {
                // About one row in 40 gets an invalid type, 5 to 255; the others get 0 to 4.
                scanlines.push_back(static_cast<unsigned char>(rng() % 40 == 0 ? 5 + rng() % 251 : rng() % 5));
                for (size_t i = 0; i < length; ++i)
                    scanlines.push_back(static_cast<unsigned char>(rng()));
            }
            // The new size is below the old one, so at least one byte is lost. The test for empty
            // data avoids a remainder by zero.
            if (rng() % 8 == 0 && !scanlines.empty())
                scanlines.resize(rng() % scanlines.size());
            std::vector<PngChunk> chunks{ihdrChunk(width, height, format.bitDepth, format.colourType, interlaced)};
            // About one palette image in eight has no PLTE at all. Otherwise there are 1 to
            // 2^depth entries, and a tRNS no longer than that, so any error comes from the indices
            // or the scanlines.
            if (format.colourType == 3 && rng() % 8) {
                const size_t entries = 1 + rng() % (1u << format.bitDepth);
                chunks.push_back({"PLTE", Bytes(3 * entries, static_cast<unsigned char>(rng()))});
                if (rng() % 2)
                    chunks.push_back({"tRNS", Bytes(rng() % (entries + 1), 77)});
            }
            if ((format.colourType == 0 || format.colourType == 2) && rng() % 2) {
                // The grey key is 0 to 3, small enough for samples of low depth to match it often;
                // at 1 bit, 2 and 3 match no sample.
                const Bytes key =
                    format.colourType == 0 ? Bytes{0, static_cast<unsigned char>(rng() % 4)} : Bytes(6, 0);
                chunks.push_back({"tRNS", key});
            }
            chunks.push_back(idatChunk(scanlines));
            chunks.push_back(iendChunk());
            expectSameAsReference(buildPng(chunks), "round " + std::to_string(round) + ", type " +
                                                        std::to_string(format.colourType) + ", depth " +
                                                        std::to_string(format.bitDepth));
        }
}

// Scanlines many times the inflate stage's window, so that rows arrive in pieces and straddle its
// hand-overs: plain and Adam7, whole-byte and sub-byte pixels.
TEST(PngMatchesReference, ImagesLargerThanTheInflateWindow)
{
    struct LargeCase {
        Format format;
        uint32_t width;
        uint32_t height;
        bool interlaced;
    };
    // The first case alone is 400 * (1 + 2100) = 840,400 bytes, over 25 times deflate's 32 KiB
    // window. The widths 1501 and 4001 leave padding bits at the end of rows.
    const LargeCase cases[] = {
        {{2, 8}, 700, 400, false}, {{6, 16}, 333, 301, true}, {{3, 4}, 1501, 900, false}, {{0, 1}, 4001, 777, true}};
    std::mt19937 rng(33);
    for (const LargeCase& c : cases) {
        const unsigned bpp = channelsOf(c.format.colourType) * c.format.bitDepth;
        Bytes scanlines;
        for (size_t length : rowLengths(c.width, c.height, bpp, c.interlaced)) {
            // Filter types stay valid here, and most bytes follow a slow ramp with random ones
            // mixed in, so the stream has both repeats and literals.
            scanlines.push_back(static_cast<unsigned char>(rng() % 5));
            for (size_t i = 0; i < length; ++i)
                scanlines.push_back(static_cast<unsigned char>(rng() % 8 ? i / 7 : rng()));
        }
        std::vector<PngChunk> chunks{
            ihdrChunk(c.width, c.height, c.format.bitDepth, c.format.colourType, c.interlaced)};
        // 4-bit pixels can hold the indices 0 to 15, so 16 entries leave none outside.
        if (c.format.colourType == 3)
            chunks.push_back(paletteChunk(16));
        chunks.push_back(idatChunk(scanlines));
        chunks.push_back(iendChunk());
        expectSameAsReference(buildPng(chunks), std::to_string(c.width) + " x " + std::to_string(c.height));
    }
}

}  // namespace
