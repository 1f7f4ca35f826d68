#include "png/png_decoder.h"

#include "png/inflate.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// SSE2 where the target has it, unless the build asks for the scalar path (a build the tests run,
// since 32-bit x86 without -msse2 has only that).
#if defined(__SSE2__) && !defined(ORBIDANE_PNG_SCALAR)
#define ORBIDANE_PNG_SSE2
#include <emmintrin.h>
#endif

namespace {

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

int checkColourTypeAndDepth(unsigned colourType, unsigned depth)
{
    const bool byteDepth = depth == 8 || depth == 16;
    const bool subByteDepth = depth == 1 || depth == 2 || depth == 4;
    switch (colourType) {
    case 0:
        return byteDepth || subByteDepth ? 0 : pngErrorBitDepth;
    case 2:
    case 4:
    case 6:
        return byteDepth ? 0 : pngErrorBitDepth;
    case 3:
        return subByteDepth || depth == 8 ? 0 : pngErrorBitDepth;
    default:
        return pngErrorColourType;
    }
}

int readPalette(PngImageInfo& info, const unsigned char* body, uint32_t length)
{
    const size_t entries = length / 3;
    if (entries > 256)
        return pngErrorPaletteTooLarge;
    info.palette.assign(4 * entries, 255);
    for (size_t i = 0; i < entries; ++i)
        std::memcpy(&info.palette[4 * i], body + 3 * i, 3);
    return 0;
}

int readTransparency(PngImageInfo& info, const unsigned char* body, uint32_t length)
{
    switch (info.colourType) {
    case 3:
        if (length > info.palette.size() / 4)
            return pngErrorTransparencyBeyondPalette;
        for (size_t i = 0; i < length; ++i)
            info.palette[4 * i + 3] = body[i];
        return 0;
    case 0:
        if (length != 2)
            return pngErrorGreyKeyLength;
        info.hasColourKey = true;
        info.keyRed = info.keyGreen = info.keyBlue = readBigEndian16(body);
        return 0;
    case 2:
        if (length != 6)
            return pngErrorTruecolourKeyLength;
        info.hasColourKey = true;
        info.keyRed = readBigEndian16(body);
        info.keyGreen = readBigEndian16(body + 2);
        info.keyBlue = readBigEndian16(body + 4);
        return 0;
    default:
        return pngErrorTransparencyWithAlpha;
    }
}

// Walks the chunks after IHDR up to IEND, gathering the palette, the transparency and the IDAT data.
int readChunks(PngImageInfo& info, std::vector<unsigned char>& compressed, const unsigned char* data, size_t size)
{
    size_t start = firstChunkAfterHeader;
    for (;;) {
        if (start >= size || size - start < 9)
            return pngErrorChunkHeaderPastEnd;
        const uint32_t length = readBigEndian32(data + start);
        if (length > maxChunkLength)
            return pngErrorChunkLengthTooLarge;
        if (length > size - start - 8)
            return pngErrorChunkPastEnd;
        const unsigned char* type = data + start + 4;
        const unsigned char* body = data + start + 8;
        int error = 0;
        if (isChunkType(type, "IDAT")) {
            compressed.insert(compressed.end(), body, body + length);
        } else if (isChunkType(type, "IEND")) {
            return 0;
        } else if (isChunkType(type, "PLTE")) {
            error = readPalette(info, body, length);
        } else if (isChunkType(type, "tRNS")) {
            error = readTransparency(info, body, length);
        } else if (!(type[0] & 32)) {
            return pngErrorUnknownCriticalChunk;
        }
        if (error)
            return error;
        start += 12 + size_t(length);  // length, type, data and the CRC, which is never read
    }
}

uint64_t rowBytes(uint64_t width, unsigned bpp)
{
    return (width * bpp + 7) / 8;
}

uint64_t passWidth(int pass, uint32_t width)
{
    return (uint64_t(width) + adam7[pass][2] - 1 - adam7[pass][0]) / adam7[pass][2];
}
uint64_t passHeight(int pass, uint32_t height)
{
    return (uint64_t(height) + adam7[pass][3] - 1 - adam7[pass][1]) / adam7[pass][3];
}

// Filter-type bytes and scanlines the image needs from the decompressed data.
uint64_t scanlineBytesNeeded(const PngImageInfo& info, unsigned bpp)
{
    if (info.interlaceMethod == 0)
        return info.height * (1 + rowBytes(info.width, bpp));
    uint64_t total = 0;
    for (int pass = 0; pass < 7; ++pass) {
        const uint64_t width = passWidth(pass, info.width);
        if (width != 0)
            total += passHeight(pass, info.height) * (1 + rowBytes(width, bpp));
    }
    return total;
}

// Sample `index` of a 1, 2 or 4-bit stream, most significant bits first. Such samples never
// straddle a byte.
unsigned readSubByteSample(const unsigned char* bytes, uint64_t index, unsigned bits)
{
    const uint64_t bit = index * bits;
    return (bytes[bit >> 3] >> (8 - bits - (bit & 7))) & ((1u << bits) - 1);
}

// The target bits must still be zero.
void writeSubByteSample(unsigned char* bytes, uint64_t index, unsigned bits, unsigned value)
{
    const uint64_t bit = index * bits;
    bytes[bit >> 3] |= static_cast<unsigned char>(value << (8 - bits - (bit & 7)));
}

unsigned paeth(unsigned a, unsigned b, unsigned c)
{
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

// Byte-wise filters for any pixel width; a and c count as 0 left of the first pixel.
void unfilterSubScalar(unsigned char* row, size_t byteWidth, size_t length)
{
    for (size_t i = byteWidth; i < length; ++i)
        row[i] += row[i - byteWidth];
}

void unfilterAverageScalar(unsigned char* row, const unsigned char* above, size_t byteWidth, size_t length)
{
    const size_t lead = std::min(byteWidth, length);
    for (size_t i = 0; i < lead; ++i)
        row[i] += above[i] / 2;
    for (size_t i = lead; i < length; ++i)
        row[i] += (row[i - byteWidth] + above[i]) / 2;
}

void unfilterPaethScalar(unsigned char* row, const unsigned char* above, size_t byteWidth, size_t length)
{
    const size_t lead = std::min(byteWidth, length);
    for (size_t i = 0; i < lead; ++i)
        row[i] += above[i];  // Paeth(0, b, 0) is b
    for (size_t i = lead; i < length; ++i)
        row[i] += paeth(row[i - byteWidth], above[i], above[i - byteWidth]);
}

#ifdef ORBIDANE_PNG_SSE2
// One pixel of 3 to 8 bytes per step: each pixel depends on the one to its left, so the width
// is across its bytes. The row length is a whole number of pixels. Pixels of 3 and 6 bytes are
// read with 4 and 8-byte loads (the extra bytes belong to the next pixel and are ignored) and
// written with exactly their own bytes, so no load waits on a store it only partly overlaps.
template <size_t Bytes>
constexpr size_t loadWidth = Bytes == 3   ? 4
                             : Bytes == 6 ? 8
                                          : Bytes;

// Through an 8-byte buffer and 64-bit vector moves, which 32-bit x86 has too; the compilers turn
// the copies into single loads and stores.
template <size_t Load>
__m128i loadBytes(const unsigned char* p)
{
    unsigned char buffer[8] = {};
    std::memcpy(buffer, p, Load);
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(buffer));
}

template <size_t Count>
void storeBytes(unsigned char* p, __m128i bytes)
{
    unsigned char buffer[8];
    _mm_storel_epi64(reinterpret_cast<__m128i*>(buffer), bytes);
    std::memcpy(p, buffer, Count);
}

// Left neighbour a and upper-left c carried from pixel to pixel (c in 16-bit lanes).
struct FilterState {
    __m128i a = _mm_setzero_si128();
    __m128i c = _mm_setzero_si128();
};

__m128i absolute16(__m128i v)
{
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

template <size_t Bytes, size_t Load, unsigned FilterType>
void unfilterPixel(unsigned char* pixel, const unsigned char* above, FilterState& state)
{
    const __m128i x = loadBytes<Load>(pixel);
    const __m128i zero = _mm_setzero_si128();
    __m128i predictor;
    if constexpr (FilterType == 1) {
        predictor = state.a;
    } else if constexpr (FilterType == 3) {
        const __m128i a = state.a;
        const __m128i b = loadBytes<Load>(above);
        // floor((a + b) / 2): the rounded-up average less the bit it rounded up.
        predictor = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
    } else {
        const __m128i a = _mm_unpacklo_epi8(state.a, zero);
        const __m128i b = _mm_unpacklo_epi8(loadBytes<Load>(above), zero);
        const __m128i c = state.c;
        const __m128i bMinusC = _mm_sub_epi16(b, c);
        const __m128i aMinusC = _mm_sub_epi16(a, c);
        const __m128i pa = absolute16(bMinusC);
        const __m128i pb = absolute16(aMinusC);
        const __m128i pc = absolute16(_mm_add_epi16(bMinusC, aMinusC));
        const __m128i smallest = _mm_min_epi16(pa, _mm_min_epi16(pb, pc));
        // a where pa is smallest, else b where pb is, else c: the ties go as in the scalar rule.
        const __m128i takeA = _mm_cmpeq_epi16(pa, smallest);
        const __m128i takeB = _mm_cmpeq_epi16(pb, smallest);
        const __m128i bOrC = _mm_or_si128(_mm_and_si128(takeB, b), _mm_andnot_si128(takeB, c));
        const __m128i chosen = _mm_or_si128(_mm_and_si128(takeA, a), _mm_andnot_si128(takeA, bOrC));
        predictor = _mm_packus_epi16(chosen, chosen);
        state.c = b;
    }
    state.a = _mm_add_epi8(x, predictor);
    storeBytes<Bytes>(pixel, state.a);
}

template <size_t Bytes, unsigned FilterType>
void unfilterWide(unsigned char* row, const unsigned char* above, size_t length)
{
    constexpr size_t load = loadWidth<Bytes>;
    FilterState state;
    size_t i = 0;
    for (; i + load <= length; i += Bytes)
        unfilterPixel<Bytes, load, FilterType>(row + i, above + i, state);
    for (; i < length; i += Bytes)
        unfilterPixel<Bytes, Bytes, FilterType>(row + i, above + i, state);
}

template <size_t Bytes>
void unfilterWide(unsigned char* row, const unsigned char* above, size_t length, unsigned filterType)
{
    if (filterType == 1)
        unfilterWide<Bytes, 1>(row, above, length);
    if (filterType == 3)
        unfilterWide<Bytes, 3>(row, above, length);
    if (filterType == 4)
        unfilterWide<Bytes, 4>(row, above, length);
}
#endif

// Sub, Average or Paeth, a pixel at a time where the pixel is 3 to 8 bytes wide.
void unfilterFromLeft(unsigned char* row, const unsigned char* above, size_t byteWidth, size_t length,
                      unsigned filterType)
{
#ifdef ORBIDANE_PNG_SSE2
    switch (byteWidth) {
    case 3:
        return unfilterWide<3>(row, above, length, filterType);
    case 4:
        return unfilterWide<4>(row, above, length, filterType);
    case 6:
        return unfilterWide<6>(row, above, length, filterType);
    case 8:
        return unfilterWide<8>(row, above, length, filterType);
    default:
        break;
    }
#endif
    if (filterType == 1)
        unfilterSubScalar(row, byteWidth, length);
    if (filterType == 3)
        unfilterAverageScalar(row, above, byteWidth, length);
    if (filterType == 4)
        unfilterPaethScalar(row, above, byteWidth, length);
}

// Undoes one filtered row in place. `above` is the previous unfiltered row, all zeros for the
// first row.
int unfilterRow(unsigned char* row, const unsigned char* above, size_t byteWidth, size_t length, unsigned filterType)
{
    switch (filterType) {
    case 0:
        return 0;
    case 2:
        for (size_t i = 0; i < length; ++i)
            row[i] += above[i];
        return 0;
    case 1:
    case 3:
    case 4:
        unfilterFromLeft(row, above, byteWidth, length, filterType);
        return 0;
    default:
        return pngErrorFilterType;
    }
}

// A run of rows of one length in the scanlines (the whole image, or one Adam7 pass): its size in
// pixels and where its pixels go in the image.
struct Pass {
    uint64_t width;
    uint64_t height;
    uint64_t startX;
    uint64_t startY;
    unsigned stepX;
    unsigned stepY;
};

// The passes that take bytes in the scanlines, in file order: no rows, however wide, take none;
// nor do Adam7 passes of no columns.
std::vector<Pass> passesOf(const PngImageInfo& info)
{
    std::vector<Pass> passes;
    if (info.interlaceMethod == 0)
        passes.push_back({info.width, info.height, 0, 0, 1, 1});
    else
        for (int pass = 0; pass < 7; ++pass)
            if (passWidth(pass, info.width) != 0)
                passes.push_back({passWidth(pass, info.width), passHeight(pass, info.height), adam7[pass][0],
                                  adam7[pass][1], adam7[pass][2], adam7[pass][3]});
    passes.erase(std::remove_if(passes.begin(), passes.end(), [](const Pass& p) { return p.height == 0; }),
                 passes.end());
    return passes;
}

// Takes the scanlines from the inflate stage as they come: unfilters each whole row into a row
// buffer (the inflate stage still needs the filtered bytes) and hands it to
// `place(row, imageRow, firstColumn, columnStep, pixelCount)`. Stops at the first bad filter type;
// takes and ignores whatever follows the last row.
template <class Place>
class RowSink final : public InflateSink {
public:
    RowSink(const PngImageInfo& info, unsigned bpp, Place& place)
        : passes_(passesOf(info)), bpp_(bpp), byteWidth_((bpp + 7) / 8), place_(place)
    {
        startPass(0);
    }

    size_t take(const unsigned char* data, size_t size) override
    {
        received_ = taken_ + size;
        size_t used = 0;
        while (pass_ < passes_.size() && size - used > length_) {  // the filter type and the row
            const Pass& pass = passes_[pass_];
            std::copy_n(data + used + 1, length_, current_.begin());  // no memcpy: rows may be empty
            error_ = unfilterRow(current_.data(), above_.data(), byteWidth_, length_, data[used]);
            if (error_) {
                pass_ = passes_.size();
                break;
            }
            place_(current_.data(), pass.startY + row_ * pass.stepY, pass.startX, pass.stepX, pass.width);
            std::swap(current_, above_);
            used += length_ + 1;
            if (++row_ == pass.height)
                startPass(pass_ + 1);
        }
        if (pass_ == passes_.size())
            used = size;
        taken_ += used;
        return used;
    }

    // The bytes handed over so far, taken or not.
    uint64_t received() const { return received_; }
    // A bad filter type, or 0.
    int error() const { return error_; }

private:
    void startPass(size_t pass)
    {
        pass_ = pass;
        row_ = 0;
        if (pass == passes_.size())
            return;
        length_ = rowBytes(passes_[pass].width, bpp_);
        current_.resize(length_);
        above_.assign(length_, 0);  // the row above the first row
    }

    const std::vector<Pass> passes_;
    const unsigned bpp_;
    const size_t byteWidth_;
    Place& place_;
    size_t pass_ = 0;
    uint64_t row_ = 0;
    size_t length_ = 0;  // unfiltered bytes per row of this pass
    std::vector<unsigned char> current_;
    std::vector<unsigned char> above_;  // the previous row, unfiltered
    uint64_t taken_ = 0;
    uint64_t received_ = 0;
    int error_ = 0;
};

// Takes everything and keeps nothing: for data too short for its image, inflated only for the
// inflate stage's own verdict.
struct DiscardSink final : InflateSink {
    size_t take(const unsigned char*, size_t size) override { return size; }
};

// Full value of sample `index`: 1, 2, 4, 8 or 16 bits wide.
unsigned sampleAt(const unsigned char* raw, uint64_t index, unsigned depth)
{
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
    return static_cast<unsigned char>(value * 255 / ((1u << depth) - 1));
}

// Any format, a pixel at a time.
int convertPixelsGeneric(unsigned char* out, const unsigned char* samples, uint64_t count, const PngImageInfo& info)
{
    const unsigned depth = info.bitDepth;
    const unsigned channels = channelCount(info.colourType);
    const size_t paletteEntries = info.palette.size() / 4;
    for (uint64_t i = 0; i < count; ++i, out += 4) {
        const uint64_t first = i * channels;
        if (info.colourType == 3) {
            const unsigned index = sampleAt(samples, i, depth);
            if (index >= paletteEntries)
                return depth == 8 ? pngErrorPaletteIndex : pngErrorSubBytePaletteIndex;
            std::memcpy(out, &info.palette[4 * index], 4);
        } else if (info.colourType == 0 || info.colourType == 4) {
            const unsigned grey = sampleAt(samples, first, depth);
            out[0] = out[1] = out[2] = toEightBits(grey, depth);
            if (info.colourType == 4)
                out[3] = toEightBits(sampleAt(samples, first + 1, depth), depth);
            else
                out[3] = info.hasColourKey && grey == info.keyRed ? 0 : 255;
        } else {
            const unsigned red = sampleAt(samples, first, depth);
            const unsigned green = sampleAt(samples, first + 1, depth);
            const unsigned blue = sampleAt(samples, first + 2, depth);
            out[0] = toEightBits(red, depth);
            out[1] = toEightBits(green, depth);
            out[2] = toEightBits(blue, depth);
            if (info.colourType == 6)
                out[3] = toEightBits(sampleAt(samples, first + 3, depth), depth);
            else
                out[3] =
                    info.hasColourKey && red == info.keyRed && green == info.keyGreen && blue == info.keyBlue ? 0 : 255;
        }
    }
    return 0;
}

// `count` pixels of one unfiltered row (starting on a byte) to RGBA; a palette index error for an
// index beyond the palette. The common 8-bit forms skip the per-sample work.
int convertPixels(unsigned char* out, const unsigned char* samples, uint64_t count, const PngImageInfo& info)
{
    if (info.bitDepth == 8 && info.colourType == 6) {
        std::memcpy(out, samples, count * 4);
        return 0;
    }
    if (info.colourType == 2 && !info.hasColourKey) {
        const unsigned step = info.bitDepth / 8;  // 16-bit samples keep their high (first) byte
        for (uint64_t i = 0; i < count; ++i, out += 4, samples += 3 * step) {
            out[0] = samples[0];
            out[1] = samples[step];
            out[2] = samples[2 * step];
            out[3] = 255;
        }
        return 0;
    }
    return convertPixelsGeneric(out, samples, count, info);
}

// Places unfiltered rows into the RGBA output, top row first or last. Keeps the first palette
// error and converts nothing after it, while the rows are still unfiltered: a bad filter type
// later in the data takes precedence.
struct RgbaRows {
    unsigned char* pixels;
    const PngImageInfo& info;
    bool bottomUp;
    int error = 0;
    std::vector<unsigned char> spread;  // an Adam7 row before it is spread over its columns

    void operator()(const unsigned char* row, uint64_t imageRow, uint64_t firstColumn, unsigned columnStep,
                    uint64_t count)
    {
        if (error || count == 0)
            return;
        const uint64_t outputRow = bottomUp ? info.height - 1 - imageRow : imageRow;
        unsigned char* target = pixels + (outputRow * info.width + firstColumn) * 4;
        if (columnStep == 1) {
            error = convertPixels(target, row, count, info);
            return;
        }
        spread.resize(count * 4);
        error = convertPixels(spread.data(), row, count, info);
        for (uint64_t i = 0; i < count; ++i)
            std::memcpy(target + i * columnStep * 4, &spread[4 * i], 4);
    }
};

// Places unfiltered rows into the raw image: whole bytes per pixel, or the continuous bit stream
// of sub-byte samples (whose bytes must start as zeros).
struct RawRows {
    unsigned char* raw;
    const PngImageInfo& info;
    unsigned bpp;

    void operator()(const unsigned char* row, uint64_t imageRow, uint64_t firstColumn, unsigned columnStep,
                    uint64_t count) const
    {
        if (count == 0)
            return;
        const uint64_t first = imageRow * info.width + firstColumn;
        if (bpp < 8) {
            for (uint64_t i = 0; i < count; ++i)
                writeSubByteSample(raw, first + i * columnStep, bpp, readSubByteSample(row, i, bpp));
            return;
        }
        const size_t byteWidth = bpp / 8;
        if (columnStep == 1) {
            std::memcpy(raw + first * byteWidth, row, count * byteWidth);
            return;
        }
        for (uint64_t i = 0; i < count; ++i)
            std::memcpy(raw + (first + i * columnStep) * byteWidth, row + i * byteWidth, byteWidth);
    }
};

// The compressed data through the sink: our inflate stage as it decodes, or another one whole and
// then at once.
int inflateTo(InflateSink& sink, const PngImageInfo& info, unsigned bpp, const std::vector<unsigned char>& compressed,
              const PngDecodeOptions& options)
{
    if (!options.inflate)
        return inflateZlib(sink, compressed.data(), compressed.size());
    // Sized once so that ordinary images never grow the buffer while inflating.
    const uint64_t sizeHint = (uint64_t(info.height) * bpp + 7) * info.width / 8 + info.height;
    std::vector<unsigned char> scanlines(std::min(sizeHint, maxInflateRatio * compressed.size()));
    if (int error = options.inflate(scanlines, compressed.data(), compressed.size()))
        return error;
    sink.take(scanlines.data(), scanlines.size());
    return 0;
}

// Inflates and places the rows; the inflate stage's codes come first, then a lack of data, then a
// bad filter type.
template <class Place>
int inflateRows(Place& place, const PngImageInfo& info, unsigned bpp, const std::vector<unsigned char>& compressed,
                const PngDecodeOptions& options)
{
    RowSink<Place> rows(info, bpp, place);
    if (int error = inflateTo(rows, info, bpp, compressed, options))
        return error;
    if (rows.received() < scanlineBytesNeeded(info, bpp))
        return pngErrorDataTooShort;
    return rows.error();
}

}  // namespace

int decodePngImage(PixelBytes& pixels, uint32_t& width, uint32_t& height, const unsigned char* data, size_t size,
                   const PngDecodeOptions& options)
{
    if (data == nullptr || size == 0)
        return pngErrorEmptyInput;
    if (size < 29)
        return pngErrorFileTooShort;
    if (std::memcmp(data, pngSignature, sizeof pngSignature) != 0)
        return pngErrorSignature;
    if (!isChunkType(data + 12, "IHDR"))
        return pngErrorFirstChunkNotHeader;

    PngImageInfo info;
    info.width = width = readBigEndian32(data + 16);
    info.height = height = readBigEndian32(data + 20);
    info.bitDepth = data[24];
    info.colourType = data[25];
    info.interlaceMethod = data[28];
    if (data[26] != 0)
        return pngErrorCompressionMethod;
    if (data[27] != 0)
        return pngErrorFilterMethod;
    if (info.interlaceMethod > 1)
        return pngErrorInterlaceMethod;
    if (int error = checkColourTypeAndDepth(info.colourType, info.bitDepth))
        return error;

    std::vector<unsigned char> compressed;
    if (int error = readChunks(info, compressed, data, size))
        return error;

    const unsigned bpp = bitsPerPixel(info);
    const uint64_t pixelCount = uint64_t(info.width) * info.height;
    if (pixelCount > max32 / bpp || pixelCount > max32 / 4 ||
        (options.maxPixels != 0 && pixelCount > options.maxPixels))
        return pngErrorImageTooLarge;

    // The rows go to their final place as the inflate stage hands them over, so the output is made
    // first: only where the compressed data could fill it, not for a short file that claims a
    // large image.
    if (scanlineBytesNeeded(info, bpp) > maxInflateRatio * compressed.size()) {
        DiscardSink discard;
        if (int error = inflateTo(discard, info, bpp, compressed, options))
            return error;
        return pngErrorDataTooShort;
    }
    if (!options.convertToRgba) {
        pixels.assign((pixelCount * bpp + 7) / 8, 0);
        RawRows rows{pixels.data(), info, bpp};
        return inflateRows(rows, info, bpp, compressed, options);
    }
    pixels.clear();  // nothing to keep when the storage grows
    pixels.resize(pixelCount * 4);
    RgbaRows rows{pixels.data(), info, options.bottomUp, 0, {}};
    if (int error = inflateRows(rows, info, bpp, compressed, options))
        return error;
    return rows.error;
}

int decodePngImage(PixelBytes& pixels, uint32_t& width, uint32_t& height, const unsigned char* data, size_t size,
                   bool convertToRgba)
{
    PngDecodeOptions options;
    options.convertToRgba = convertToRgba;
    return decodePngImage(pixels, width, height, data, size, options);
}
