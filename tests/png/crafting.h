// Hand-made zlib streams and PNG files for exact error-code cases.
#pragma once

#include "tests/png/oracle/zlib_oracle.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A Huffman code per symbol, canonical as in RFC 1951 section 3.2.2 (length 0: no code).
struct HuffmanCode {
    std::vector<unsigned> codes;
    std::vector<unsigned> lengths;
};
HuffmanCode canonicalCode(const std::vector<unsigned>& lengths);

// Builds deflate data bit by bit behind a zlib header (78 9C); no trailer unless added.
class DeflateWriter {
public:
    void bits(unsigned value, unsigned count);  // least significant bit first
    void code(unsigned code, unsigned length);  // most significant bit first
    void symbol(const HuffmanCode& tree, unsigned symbol) { code(tree.codes.at(symbol), tree.lengths.at(symbol)); }
    void fixedSymbol(unsigned symbol);  // literal/length symbol, fixed code
    void fixedDistance(unsigned symbol) { code(symbol, 5); }
    void blockHeader(bool final, unsigned type) { bits(final, 1), bits(type, 2); }
    // Dynamic header with HCLEN 19: all code-length code lengths given, in symbol order.
    HuffmanCode dynamicHeader(bool final, unsigned hlit, unsigned hdist,
                              const std::array<unsigned, 19>& codeLengthLengths);
    void padToByte() { bits(0, (8 - bitCount_ % 8) % 8); }
    size_t bitCount() const { return bitCount_; }
    Bytes stream() const;  // header and every byte begun (the last one zero-padded)

private:
    Bytes bytes_;
    size_t bitCount_ = 0;
};

// A complete code-length code: 4 bits for each symbol, 5 for 9 to 14. (An incomplete one of 19
// long codes would need more nodes than the decoder's table holds.)
std::array<unsigned, 19> allCodeLengthSymbols();

struct PngChunk {
    std::string type;
    Bytes data;
};

// Signature, then each chunk with its length and CRC.
Bytes buildPng(const std::vector<PngChunk>& chunks);
PngChunk ihdrChunk(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType, uint8_t interlace = 0);
// IDAT holding the zlib stream of the given scanlines (filter bytes included).
PngChunk idatChunk(const Bytes& scanlines);
PngChunk iendChunk();
void putBigEndian32(unsigned char* p, uint32_t value);
