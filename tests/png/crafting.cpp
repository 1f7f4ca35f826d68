/*
 * Builds PNG files and raw deflate streams piece by piece, so that tests can choose field values
 * an ordinary encoder would not write. DeflateWriter packs bits into bytes, with Huffman codes
 * from canonicalCode or the fixed table, and stream wraps them for zlib. The chunk functions make
 * parts that buildPng joins behind the signature.
 */
#include "tests/png/crafting.h"

#include <zlib.h>

#include <algorithm>

// Lengths must not be empty; a length of 0 marks an unused symbol. Lengths {2, 1, 3, 3} give first
// codes 0, 2 and 6 for 1, 2 and 3 bits, so the symbols get 2, 0, 6 and 7.
HuffmanCode canonicalCode(const std::vector<unsigned>& lengths)
{
    const unsigned maxLength = *std::max_element(lengths.begin(), lengths.end());
    std::vector<unsigned> count(maxLength + 1, 0), next(maxLength + 2, 0);
    for (unsigned length : lengths)
        if (length)
            ++count[length];
    unsigned code = 0;
    for (unsigned bits = 1; bits <= maxLength; ++bits) {
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    HuffmanCode result{std::vector<unsigned>(lengths.size(), 0), lengths};
    for (size_t n = 0; n < lengths.size(); ++n)
        if (lengths[n])
            result.codes[n] = next[lengths[n]]++;
    return result;
}

void DeflateWriter::bits(unsigned value, unsigned count)
{
    for (unsigned i = 0; i < count; ++i, ++bitCount_) {
        if (bitCount_ % 8 == 0)
            bytes_.push_back(0);
        // Fields fill each byte from its lowest bit up.
        bytes_.back() |= ((value >> i) & 1u) << (bitCount_ % 8);
    }
}

void DeflateWriter::code(unsigned code, unsigned length)
{
    // Huffman codes go out highest bit first, unlike plain fields: code 6 of length 3 is written
    // 1, 1, 0.
    for (unsigned i = length; i-- > 0;)
        bits(code >> i, 1);
}

void DeflateWriter::fixedSymbol(unsigned symbol)
{
    if (symbol < 144)
        code(0x30 + symbol, 8);
    else if (symbol < 256)
        code(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        code(symbol - 256, 7);
    else
        code(0xC0 + symbol - 280, 8);
}

HuffmanCode DeflateWriter::dynamicHeader(bool final, unsigned hlit, unsigned hdist,
                                         const std::array<unsigned, 19>& codeLengthLengths)
{
    static const unsigned order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    blockHeader(final, 2);
    bits(hlit - 257, 5);
    bits(hdist - 1, 5);
    bits(19 - 4, 4);
    // Lengths go out in deflate's own order, not by symbol; all 19 are sent, hence the count field
    // of 15 above.
    for (unsigned symbol : order)
        bits(codeLengthLengths[symbol], 3);
    return canonicalCode(std::vector<unsigned>(codeLengthLengths.begin(), codeLengthLengths.end()));
}

Bytes DeflateWriter::stream() const
{
    // No Adler-32 checksum follows the data.
    Bytes stream(2 + bytes_.size());
    stream[0] = 0x78;
    stream[1] = 0x9C;
    std::copy(bytes_.begin(), bytes_.end(), stream.begin() + 2);
    return stream;
}

std::array<unsigned, 19> allCodeLengthSymbols()
{
    std::array<unsigned, 19> lengths;
    lengths.fill(4);
    // Thirteen codes of 4 bits and six of 5 fill the code space exactly: 13/16 + 6/32 = 1.
    for (unsigned symbol = 9; symbol <= 14; ++symbol)
        lengths[symbol] = 5;
    return lengths;
}

void putBigEndian32(unsigned char* p, uint32_t value)
{
    p[0] = value >> 24, p[1] = value >> 16, p[2] = value >> 8, p[3] = value;
}

Bytes buildPng(const std::vector<PngChunk>& chunks)
{
    Bytes file{137, 80, 78, 71, 13, 10, 26, 10};
    for (const PngChunk& chunk : chunks) {
        const size_t start = file.size();
        file.resize(start + 8);
        putBigEndian32(&file[start], uint32_t(chunk.data.size()));
        std::copy(chunk.type.begin(), chunk.type.end(), file.begin() + start + 4);
        file.insert(file.end(), chunk.data.begin(), chunk.data.end());
        // The CRC covers type and data but not the length field, so it starts 4 bytes in.
        const uint32_t crc = uint32_t(crc32(0, &file[start + 4], uInt(4 + chunk.data.size())));
        file.resize(file.size() + 4);
        putBigEndian32(&file[file.size() - 4], crc);
    }
    return file;
}

PngChunk ihdrChunk(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType, uint8_t interlace)
{
    // Bytes 10 and 11, the compression and filter methods, stay 0.
    PngChunk chunk{"IHDR", Bytes(13, 0)};
    putBigEndian32(&chunk.data[0], width);
    putBigEndian32(&chunk.data[4], height);
    chunk.data[8] = bitDepth;
    chunk.data[9] = colourType;
    chunk.data[12] = interlace;
    return chunk;
}

PngChunk idatChunk(const Bytes& scanlines)
{
    return {"IDAT", compressWithZlib(scanlines, 6, Z_DEFAULT_STRATEGY)};
}

PngChunk iendChunk()
{
    return {"IEND", {}};
}
