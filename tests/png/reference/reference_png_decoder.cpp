/*
 * Decodes a PNG held in memory into packed pixels, either as stored or as 8-bit RGBA.
 * decodePngImage checks the header, gathers palette, transparency and IDAT bytes in one walk over
 * the chunks, inflates the joined data, undoes the row filters into a raw image and, when asked,
 * converts that image. PngImageInfo carries the header fields and chunk data through these steps.
 * Later steps rely on limits checked by earlier ones, and the first error ends the work, so the
 * order of the steps decides which number a bad file gives.
 */
#include "tests/png/reference/reference.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace reference {

namespace {

// Header fields, plus what PLTE and tRNS add to them. The key values keep the image's own depth,
// because they are compared with samples before those are brought to 8 bits.
struct PngImageInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    unsigned bitDepth = 0;
    unsigned colourType = 0;
    unsigned interlaceMethod = 0;
    std::vector<unsigned char> palette;  // red, green, blue, alpha per entry
    bool hasColourKey = false;
    unsigned keyRed = 0;
    unsigned keyGreen = 0;
    unsigned keyBlue = 0;
};

constexpr unsigned char pngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// The signature takes 8 bytes and the IHDR chunk 4 for length, 4 for type, 13 for data and 4 for
// the CRC: 33 in all.
constexpr size_t firstChunkAfterHeader = 33;
constexpr uint32_t maxChunkLength = 2147483647;
constexpr uint64_t max32 = 0xFFFFFFFFu;
// Deflate yields at most 1032 bytes per input byte (a 258-byte match for every two bits), so the
// first output buffer never needs to be larger than that, whatever the header claims.
constexpr uint64_t maxInflateRatio = 1032;

// Adam7: start column, start row, column step, row step of the seven passes.
constexpr unsigned adam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

uint32_t readBigEndian32(const unsigned char* p)
{
    // Each byte is widened before its shift, since a byte of 128 or more shifted left by 24 would
    // not fit a signed int.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

unsigned readBigEndian16(const unsigned char* p)
{
    return unsigned(p[0]) << 8 | p[1];
}

bool isChunkType(const unsigned char* type, const char* name)
{
    return std::memcmp(type, name, 4) == 0;
}

// Types 0 and 3 have one sample per pixel, a grey value or a palette index. Invalid types also
// give 1, so the type has to be checked beforehand.
unsigned channelCount(unsigned colourType)
{
    switch (colourType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

unsigned bitsPerPixel(const PngImageInfo& info)
{
    return channelCount(info.colourType) * info.bitDepth;
}

// Passing this check guarantees that bits per pixel is not 0 and that depths below 8 occur only
// with a single channel. The size limit in decodePngImage and the sub-byte paths depend on both.
int checkColourTypeAndDepth(unsigned colourType, unsigned depth)
{
    const bool byteDepth = depth == 8 || depth == 16;
    const bool subByteDepth = depth == 1 || depth == 2 || depth == 4;
    switch (colourType) {
    case 0:
        return byteDepth || subByteDepth ? 0 : 37;
    case 2:
    case 4:
    case 6:
        return byteDepth ? 0 : 37;
    case 3:
        return subByteDepth || depth == 8 ? 0 : 37;
    default:
        return 31;
    }
}

int readPalette(PngImageInfo& info, const unsigned char* body, uint32_t length)
{
    // One or two leftover bytes are ignored; 768 bytes give the full 256 entries.
    const size_t entries = length / 3;
    if (entries > 256)
        return 38;
    // Filling with 255 makes every entry opaque until readTransparency sets its alpha.
    info.palette.assign(4 * entries, 255);
    for (size_t i = 0; i < entries; ++i)
        std::memcpy(&info.palette[4 * i], body + 3 * i, 3);
    return 0;
}

// Needs the colour type from the header and, for palette images, a PLTE chunk read earlier: while
// the palette is empty, any alpha byte gives 39.
int readTransparency(PngImageInfo& info, const unsigned char* body, uint32_t length)
{
    switch (info.colourType) {
    case 3:
        if (length > info.palette.size() / 4)
            return 39;
        // There may be fewer alpha bytes than entries; the remaining entries stay opaque.
        for (size_t i = 0; i < length; ++i)
            info.palette[4 * i + 3] = body[i];
        return 0;
    case 0:
        if (length != 2)
            return 40;
        info.hasColourKey = true;
        info.keyRed = info.keyGreen = info.keyBlue = readBigEndian16(body);
        return 0;
    case 2:
        if (length != 6)
            return 41;
        info.hasColourKey = true;
        info.keyRed = readBigEndian16(body);
        info.keyGreen = readBigEndian16(body + 2);
        info.keyBlue = readBigEndian16(body + 4);
        return 0;
    // Types 4 and 6 already carry alpha in every pixel.
    default:
        return 42;
    }
}

// Walks the chunks after IHDR up to IEND, gathering the palette, the transparency and the IDAT data.
int readChunks(PngImageInfo& info, std::vector<unsigned char>& compressed, const unsigned char* data, size_t size)
{
    size_t start = firstChunkAfterHeader;
    for (;;) {
        // start is compared first so that size - start can't wrap, and the 9 bytes then guaranteed
        // keep size - start - 8 from wrapping below.
        if (start >= size || size - start < 9)
            return 30;
        const uint32_t length = readBigEndian32(data + start);
        if (length > maxChunkLength)
            return 63;
        if (length > size - start - 8)
            return 35;
        const unsigned char* type = data + start + 4;
        const unsigned char* body = data + start + 8;
        int error = 0;
        if (isChunkType(type, "IDAT")) {
            // The compressed stream may be split between IDAT chunks at any byte, so the pieces
            // are joined in file order before inflating.
            compressed.insert(compressed.end(), body, body + length);
        } else if (isChunkType(type, "IEND")) {
            return 0;
        } else if (isChunkType(type, "PLTE")) {
            error = readPalette(info, body, length);
        } else if (isChunkType(type, "tRNS")) {
            // A clear bit 32 means an upper-case first letter, which marks a chunk the decoder
            // must understand. gAMA begins in lower case and is skipped.
            error = readTransparency(info, body, length);
        } else if (!(type[0] & 32)) {
            return 69;
        }
        if (error)
            return error;
        // start may now lie beyond the end of the data; the check at the top of the loop then
        // returns 30.
        start += 12 + size_t(length);  // length, type, data and the CRC, which is never read
    }
}

// Rounds up to whole bytes: 5 pixels of 4 bits are 20 bits and take 3 bytes.
uint64_t rowBytes(uint64_t width, unsigned bpp)
{
    return (width * bpp + 7) / 8;
}

// Number of image columns that belong to the pass. In the second pass, start 4 and step 8, a width
// of 5 gives (5 + 7 - 4) / 8 = 1 and a width of 4 gives 0. The start is less than the step in
// every pass, so the subtraction can't wrap.
uint64_t passWidth(int pass, uint32_t width)
{
    return (uint64_t(width) + adam7[pass][2] - 1 - adam7[pass][0]) / adam7[pass][2];
}
// The same count for rows: in the third pass, start 4 and step 8, a height of 5 gives 1.
uint64_t passHeight(int pass, uint32_t height)
{
    return (uint64_t(height) + adam7[pass][3] - 1 - adam7[pass][1]) / adam7[pass][3];
}

// Filter-type bytes and scanlines the image needs from the decompressed data.
uint64_t scanlineBytesNeeded(const PngImageInfo& info, unsigned bpp)
{
    if (info.interlaceMethod == 0)
        return info.height * (1 + rowBytes(info.width, bpp));
    // Every pass row has its own filter byte: an 8 by 8 image at 8 bits per pixel has 64 pixel
    // bytes in 15 pass rows, 79 bytes in total.
    uint64_t total = 0;
    for (int pass = 0; pass < 7; ++pass) {
        const uint64_t width = passWidth(pass, info.width);
        // A pass without columns has no filter bytes either; unfilterAdam7 has to skip the same
        // passes to stay in step with the data.
        if (width != 0)
            total += passHeight(pass, info.height) * (1 + rowBytes(width, bpp));
    }
    return total;
}

// Sample `index` of a 1, 2 or 4-bit stream, most significant bits first. Such samples never
// straddle a byte.
unsigned readSubByteSample(const unsigned char* bytes, uint64_t index, unsigned bits)
{
    // Sample 5 at 2 bits starts at bit 10, so it is taken from byte 1 after a right shift of 8 - 2
    // - 2 = 4.
    const uint64_t bit = index * bits;
    return (bytes[bit >> 3] >> (8 - bits - (bit & 7))) & ((1u << bits) - 1);
}

// The target bits must still be zero.
void writeSubByteSample(unsigned char* bytes, uint64_t index, unsigned bits, unsigned value)
{
    const uint64_t bit = index * bits;
    bytes[bit >> 3] |= static_cast<unsigned char>(value << (8 - bits - (bit & 7)));
}

// Returns whichever argument is nearest to a + b - c; ties go to a, then to b. For 10, 20 and 12
// the sum is 18 and the distances are 8, 2 and 6, so the result is 20.
unsigned paeth(unsigned a, unsigned b, unsigned c)
{
    // Signed arithmetic is needed, as the sum ranges from -255 to 510.
    const int p = int(a) + int(b) - int(c);
    const int pa = std::abs(p - int(a));
    const int pb = std::abs(p - int(b));
    const int pc = std::abs(p - int(c));
    if (pa <= pb && pa <= pc)
        return a;
    if (pb <= pc)
        return b;
    return c;
}

// Undoes one filtered row. `above` is the previous unfiltered row, all zeros for the first row.
int unfilterRow(unsigned char* out, const unsigned char* in, const unsigned char* above, size_t byteWidth,
                size_t length, unsigned filterType)
{
    const size_t lead = std::min(byteWidth, length);  // bytes of the first pixel: nothing to the left
    switch (filterType) {
    case 0:
        std::copy_n(in, length, out);
        break;
    case 1:
        std::copy_n(in, lead, out);
        // Here and in the other filters the sum is cut to a byte, so it wraps modulo 256: 200 +
        // 100 gives 44.
        for (size_t i = lead; i < length; ++i)
            out[i] = in[i] + out[i - byteWidth];
        break;
    case 2:
        for (size_t i = 0; i < length; ++i)
            out[i] = in[i] + above[i];
        break;
    case 3:
        for (size_t i = 0; i < lead; ++i)
            out[i] = in[i] + above[i] / 2;
        // The two neighbours are added as int before halving, so 255 and 255 average to 255; a
        // byte-wide sum would lose the carry.
        for (size_t i = lead; i < length; ++i)
            out[i] = in[i] + (out[i - byteWidth] + above[i]) / 2;
        break;
    case 4:
        for (size_t i = 0; i < lead; ++i)
            out[i] = in[i] + above[i];  // Paeth(0, b, 0) is b
        for (size_t i = lead; i < length; ++i)
            out[i] = in[i] + paeth(out[i - byteWidth], above[i], above[i - byteWidth]);
        break;
    default:
        return 36;
    }
    return 0;
}

int unfilterNonInterlaced(std::vector<unsigned char>& raw, const unsigned char* scanlines, const PngImageInfo& info,
                          unsigned bpp)
{
    if (info.height == 0)
        return 0;  // no rows, however wide (and the row length unchecked)
    const size_t length = rowBytes(info.width, bpp);
    // Filters look back one whole pixel, or one byte when pixels are smaller: 48 bits give 6 and 2
    // bits give 1.
    const size_t byteWidth = (bpp + 7) / 8;
    std::vector<unsigned char> above(length, 0);
    if (bpp >= 8) {
        // Rows land directly in the raw image; each is the next one's row above.
        const unsigned char* previous = above.data();
        for (uint32_t y = 0; y < info.height; ++y) {
            const unsigned char* line = scanlines + y * (length + 1);
            unsigned char* row = raw.data() + y * length;
            if (int error = unfilterRow(row, line + 1, previous, byteWidth, length, line[0]))
                return error;
            previous = row;
        }
        return 0;
    }
    // Sub-byte rows end mid-byte; the raw image continues the bit stream without padding.
    std::vector<unsigned char> current(length);
    for (uint32_t y = 0; y < info.height; ++y) {
        const unsigned char* line = scanlines + y * (length + 1);
        if (int error = unfilterRow(current.data(), line + 1, above.data(), byteWidth, length, line[0]))
            return error;
        // Pixel index of the row's start in the packed image: with 5 one-bit pixels per row, row 1
        // starts at bit 5 of byte 0.
        const uint64_t first = uint64_t(y) * info.width;
        for (uint32_t x = 0; x < info.width; ++x)
            writeSubByteSample(raw.data(), first + x, bpp, readSubByteSample(current.data(), x, bpp));
        // The row just decoded becomes the row above; the old buffer can be reused because
        // unfilterRow overwrites its full length.
        current.swap(above);
    }
    return 0;
}

// Treats each pass as a small image with its own row length, undoes its filters row by row and
// scatters the pixels to their places in the full image.
int unfilterAdam7(std::vector<unsigned char>& raw, const unsigned char* scanlines, const PngImageInfo& info,
                  unsigned bpp)
{
    const size_t byteWidth = (bpp + 7) / 8;
    std::vector<unsigned char> current;
    std::vector<unsigned char> above;
    for (int pass = 0; pass < 7; ++pass) {
        const uint64_t width = passWidth(pass, info.width);
        const uint64_t height = passHeight(pass, info.height);
        if (width == 0 || height == 0)
            continue;
        const size_t length = rowBytes(width, bpp);
        current.assign(length, 0);
        // The first row of each pass has zeros above it; without this reset the last row of the
        // previous pass would feed its filters.
        above.assign(length, 0);
        const unsigned startX = adam7[pass][0], startY = adam7[pass][1];
        const unsigned stepX = adam7[pass][2], stepY = adam7[pass][3];
        // scanlines keeps advancing from pass to pass, because the rows of all passes follow one
        // another without gaps.
        for (uint64_t y = 0; y < height; ++y, scanlines += length + 1) {
            if (int error = unfilterRow(current.data(), scanlines + 1, above.data(), byteWidth, length, scanlines[0]))
                return error;
            const uint64_t imageRow = startY + y * stepY;
            for (uint64_t i = 0; i < width; ++i) {
                // In the fourth pass, start column 2, start row 0 and steps of 4, an image 8
                // pixels wide puts y = 1, i = 1 at row 4, column 6, which is pixel 38.
                const uint64_t pixel = imageRow * info.width + startX + i * stepX;
                if (bpp >= 8)
                    std::memcpy(raw.data() + pixel * byteWidth, current.data() + i * byteWidth, byteWidth);
                else
                    writeSubByteSample(raw.data(), pixel, bpp, readSubByteSample(current.data(), i, bpp));
            }
            current.swap(above);
        }
    }
    return 0;
}

// Full value of sample `index`: 1, 2, 4, 8 or 16 bits wide.
unsigned sampleAt(const unsigned char* raw, uint64_t index, unsigned depth)
{
    // The raw image has no padding between rows, so one running index reaches every sample.
    if (depth == 16)
        return readBigEndian16(raw + 2 * index);
    if (depth == 8)
        return raw[index];
    return readSubByteSample(raw, index, depth);
}

// A sample brought to 8 bits: the high byte of 16-bit samples, sub-byte values scaled to 0..255.
unsigned char toEightBits(unsigned value, unsigned depth)
{
    if (depth == 16)
        return static_cast<unsigned char>(value >> 8);
    if (depth == 8)
        return static_cast<unsigned char>(value);
    // At depth 2 the value 1 becomes 255 / 3 = 85; the largest value of each depth becomes 255.
    return static_cast<unsigned char>(value * 255 / ((1u << depth) - 1));
}

// Writes four bytes per pixel. Palette indices are checked as they are met, so rgba may already be
// resized and partly filled when 46 or 47 is returned.
int convertToRgbaPixels(std::vector<unsigned char>& rgba, const std::vector<unsigned char>& raw,
                        const PngImageInfo& info)
{
    const uint64_t count = uint64_t(info.width) * info.height;
    const unsigned depth = info.bitDepth;
    const unsigned channels = channelCount(info.colourType);
    const size_t paletteEntries = info.palette.size() / 4;
    rgba.resize(count * 4);
    unsigned char* out = rgba.data();
    for (uint64_t i = 0; i < count; ++i, out += 4) {
        const uint64_t first = i * channels;
        if (info.colourType == 3) {
            const unsigned index = sampleAt(raw.data(), i, depth);
            if (index >= paletteEntries)
                return depth == 8 ? 46 : 47;
            std::memcpy(out, &info.palette[4 * index], 4);
        } else if (info.colourType == 0 || info.colourType == 4) {
            // The key is compared at full depth: the 16-bit greys 0x1234 and 0x12FF both become
            // 0x12, but only the one equal to the key turns transparent.
            const unsigned grey = sampleAt(raw.data(), first, depth);
            out[0] = out[1] = out[2] = toEightBits(grey, depth);
            if (info.colourType == 4)
                out[3] = toEightBits(sampleAt(raw.data(), first + 1, depth), depth);
            else
                out[3] = info.hasColourKey && grey == info.keyRed ? 0 : 255;
        } else {
            // Types 2 and 6 end up here; as with grey, the key is matched before the samples lose
            // precision.
            const unsigned red = sampleAt(raw.data(), first, depth);
            const unsigned green = sampleAt(raw.data(), first + 1, depth);
            const unsigned blue = sampleAt(raw.data(), first + 2, depth);
            out[0] = toEightBits(red, depth);
            out[1] = toEightBits(green, depth);
            out[2] = toEightBits(blue, depth);
            if (info.colourType == 6)
                out[3] = toEightBits(sampleAt(raw.data(), first + 3, depth), depth);
            else
                out[3] =
                    info.hasColourKey && red == info.keyRed && green == info.keyGreen && blue == info.keyBlue ? 0 : 255;
        }
    }
    return 0;
}

}  // namespace

// width and height are set as soon as the header is read, so they may be filled in even when a
// later check fails. pixels is left alone until the last step.
int decodePngImage(std::vector<unsigned char>& pixels, uint32_t& width, uint32_t& height, const unsigned char* data,
                   size_t size, bool convertToRgba)
{
    if (data == nullptr || size == 0)
        return 48;
    // 29 bytes reach up to the interlace byte at data[28], so the header reads below stay in
    // range.
    if (size < 29)
        return 27;
    if (std::memcmp(data, pngSignature, sizeof pngSignature) != 0)
        return 28;
    if (!isChunkType(data + 12, "IHDR"))
        return 29;

    PngImageInfo info;
    info.width = width = readBigEndian32(data + 16);
    info.height = height = readBigEndian32(data + 20);
    info.bitDepth = data[24];
    info.colourType = data[25];
    info.interlaceMethod = data[28];
    if (data[26] != 0)
        return 32;
    if (data[27] != 0)
        return 33;
    if (info.interlaceMethod > 1)
        return 34;
    if (int error = checkColourTypeAndDepth(info.colourType, info.bitDepth))
        return error;

    std::vector<unsigned char> compressed;
    if (int error = readChunks(info, compressed, data, size))
        return error;

    const unsigned bpp = bitsPerPixel(info);
    const uint64_t pixelCount = uint64_t(info.width) * info.height;
    // bpp is not 0 once type and depth have passed. The two limits keep the raw size in bits and
    // the RGBA size in bytes within 32 bits. The check comes after readChunks, so a chunk error is
    // reported before 93.
    if (pixelCount > max32 / bpp || pixelCount > max32 / 4)
        return 93;

    // Sized once so that ordinary images never grow the buffer while inflating.
    const uint64_t sizeHint = (uint64_t(info.height) * bpp + 7) * info.width / 8 + info.height;
    // Only a starting size: inflateZlib enlarges the buffer when needed and cuts it to the decoded
    // length.
    std::vector<unsigned char> scanlines(std::min(sizeHint, maxInflateRatio * compressed.size()));
    if (int error = inflateZlib(scanlines, compressed.data(), compressed.size()))
        return error;
    // The unfilter functions read their rows without checking the end of the buffer and rely on
    // this test. Surplus bytes are ignored.
    if (scanlines.size() < scanlineBytesNeeded(info, bpp))
        return 92;

    // Has to start as zeros, because writeSubByteSample can only set bits.
    std::vector<unsigned char> raw((pixelCount * bpp + 7) / 8, 0);
    const int error = info.interlaceMethod == 0 ? unfilterNonInterlaced(raw, scanlines.data(), info, bpp)
                                                : unfilterAdam7(raw, scanlines.data(), info, bpp);
    if (error)
        return error;

    // 8-bit RGBA already has the requested layout. Without conversion the samples stay as stored:
    // 16-bit ones with the high byte first, sub-byte ones packed across row ends.
    if (!convertToRgba || (info.colourType == 6 && info.bitDepth == 8)) {
        pixels = std::move(raw);
        return 0;
    }
    return convertToRgbaPixels(pixels, raw, info);
}

}  // namespace reference
