/*
 * Decompresses a zlib stream into a byte vector, reading its Deflate blocks bit by bit.
 * inflateZlib checks the two header bytes, then loops over the blocks with one shared
 * InflateState, which carries the bit position, the output and the count of bytes written. Stored
 * blocks are copied whole; Huffman blocks first have their code trees built, from fixed lengths or
 * from lengths in the stream, and are then decoded into literals and matches. The first nonzero
 * error ends the work, so the order of the checks decides which number a damaged stream gives.
 */
#include "tests/png/reference/reference.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace reference {

namespace {

constexpr uint32_t numLiteralCodes = 288;  // literal/length alphabet, always full size
constexpr uint32_t numDistanceCodes = 32;  // distance alphabet, always full size
constexpr uint32_t numCodeLengthCodes = 19;
constexpr unsigned maxCodeLength = 15;
constexpr unsigned maxCodeLengthCodeLength = 7;
// Symbols and node references stay below 2 * 288 = 576, so this value can't be mistaken for
// either.
constexpr uint32_t emptySlot = 32767;

// RFC 1951 section 3.2.5: length codes 257..285 and distance codes 0..29.
constexpr uint16_t lengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t lengthExtraBits[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t distanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                       33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                       1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t distanceExtraBits[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// RFC 1951 section 3.2.7: the order in which a dynamic block lists the code-length code lengths.
constexpr uint8_t codeLengthOrder[numCodeLengthCodes] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                         11, 4,  12, 3, 13, 2, 14, 1, 15};

// Reads the data least significant bit first; callers check room before every read.
struct BitReader {
    const unsigned char* data;
    size_t size;     // bytes
    size_t bit = 0;  // never beyond size * 8

    bool atEnd() const { return (bit >> 3) >= size; }
    // Compares with the bits that remain; the subtraction can't wrap as long as bit stays within
    // size * 8.
    bool has(unsigned count) const { return count <= size * 8 - bit; }
    unsigned readBit()
    {
        unsigned value = (data[bit >> 3] >> (bit & 7)) & 1u;
        ++bit;
        return value;
    }
    // The first bit read becomes the lowest bit of the value: reading 1, 0, 1, 1 gives 13.
    unsigned readBits(unsigned count)
    {
        unsigned value = 0;
        for (unsigned i = 0; i < count; ++i)
            value |= readBit() << i;
        return value;
    }
};

// Huffman decoding table: node k owns slots 2k (bit 0) and 2k+1 (bit 1). A slot holds a symbol
// (< numcodes), internal node k as numcodes + k, or emptySlot.
struct CodeTree {
    // Sized for the largest alphabet; buildCodeTree sets just the first 2 * numcodes slots.
    std::array<uint32_t, 2 * numLiteralCodes> slots;
    uint32_t numcodes = 0;
};

// Gives every symbol with a nonzero length its canonical code and threads that code into the tree
// from the root, highest bit first. Lengths {2, 1, 3, 3} give the codes 10, 0, 110 and 111. No
// length may exceed maxLength. Returns 55 when a code needs a node outside the table.
int buildCodeTree(CodeTree& tree, const unsigned* lengths, uint32_t numcodes, unsigned maxLength)
{
    // Canonical codes, RFC 1951 section 3.2.2.
    std::array<uint32_t, maxCodeLength + 1> lengthCount{};
    std::array<uint32_t, maxCodeLength + 1> nextCode{};
    for (uint32_t n = 0; n < numcodes; ++n)
        ++lengthCount[lengths[n]];
    // Symbols of length 0 have no code; counting them would shift the first code of every length.
    lengthCount[0] = 0;
    uint32_t code = 0;
    for (unsigned bits = 1; bits <= maxLength; ++bits) {
        // First code of this length. With 1, 1 and 2 codes of lengths 1, 2 and 3 this gives 0, 2
        // and 6.
        code = (code + lengthCount[bits - 1]) << 1;
        nextCode[bits] = code;
    }

    tree.numcodes = numcodes;
    std::fill(tree.slots.begin(), tree.slots.begin() + 2 * numcodes, emptySlot);
    uint32_t position = 0;
    uint32_t nodesCreated = 0;
    for (uint32_t n = 0; n < numcodes; ++n) {
        const unsigned length = lengths[n];
        if (length == 0)
            continue;
        const uint32_t symbolCode = nextCode[length]++;
        for (unsigned i = 0; i < length; ++i) {
            const unsigned bit = (symbolCode >> (length - 1 - i)) & 1u;
            // A full tree with numcodes leaves has numcodes - 1 internal nodes, so the last usable
            // one is numcodes - 2: the 32 fixed distance codes fill nodes 0 to 30. The check also
            // keeps the slot index in range.
            if (position > numcodes - 2)
                return 55;
            uint32_t& slot = tree.slots[2 * position + bit];
            if (slot != emptySlot) {
                // Unsigned on purpose: landing on a symbol gives a huge position, and the next
                // bit placed fails above.
                position = slot - numcodes;
            } else if (i + 1 == length) {
                slot = n;
                position = 0;
            } else {
                // The root is node 0 and no slot refers to it, so new nodes are numbered from 1.
                ++nodesCreated;
                slot = numcodes + nodesCreated;
                position = nodesCreated;
            }
        }
    }
    return 0;
}

// One bit at a time through the node table; where the data ends and where an empty slot is met
// decide between codes 10 and 11.
int decodeSymbol(uint32_t& symbol, BitReader& in, const CodeTree& tree)
{
    uint32_t node = 0;
    for (;;) {
        if (in.atEnd())
            return 10;
        const unsigned bit = in.readBit();
        // Following emptySlot gives a node number far past the table, so an unused code is noticed
        // one bit later, and is reported as 10 instead if the data ends right there.
        if (node >= tree.numcodes)
            return 11;
        const uint32_t value = tree.slots[2 * node + bit];
        if (value < tree.numcodes) {
            symbol = value;
            return 0;
        }
        node = value - tree.numcodes;
    }
}

// Shared by all blocks of one stream. It borrows the input and the caller's vector, so both must
// outlive it. The size of out is only buffer space; produced counts the bytes really written and
// limits how far back a match may reach.
struct InflateState {
    InflateState(const unsigned char* data, size_t size, std::vector<unsigned char>& output)
        : in{data, size}, out(output)
    {
    }

    BitReader in;
    std::vector<unsigned char>& out;
    size_t produced = 0;
    CodeTree literalTree;
    CodeTree distanceTree;
    CodeTree codeLengthTree;
};

int inflateStoredBlock(InflateState& s)
{
    BitReader& in = s.in;
    // Stored data starts on a byte boundary: at bit 3 the rest of byte 0 is skipped and byte
    // becomes 1.
    size_t byte = (in.bit + 7) >> 3;
    if (in.size - byte < 4)
        return 52;
    const unsigned length = in.data[byte] | in.data[byte + 1] << 8;
    const unsigned lengthComplement = in.data[byte + 2] | in.data[byte + 3] << 8;
    // The second field must be the 16-bit complement of the first, so a length of 5 goes with
    // 65530.
    if (length + lengthComplement != 65535)
        return 21;
    // The vector grows before the input is checked, so it may already have the larger size when 23
    // is returned.
    if (s.produced + length >= s.out.size())
        s.out.resize(s.produced + length);
    byte += 4;
    if (in.size - byte < length)
        return 23;
    std::copy_n(in.data + byte, length, s.out.begin() + s.produced);
    s.produced += length;
    // Moves the reader past the copied bytes, so that the next block header is read from there.
    in.bit = (byte + length) * 8;
    return 0;
}

int buildFixedTrees(InflateState& s)
{
    unsigned literalLengths[numLiteralCodes];
    std::fill(literalLengths, literalLengths + 144, 8);
    std::fill(literalLengths + 144, literalLengths + 256, 9);
    std::fill(literalLengths + 256, literalLengths + 280, 7);
    // Symbols 286 and 287 need a length although they produce no output: without them the count of
    // 8-bit codes would drop and the 9-bit codes of 144..255 would shift.
    std::fill(literalLengths + 280, literalLengths + numLiteralCodes, 8);
    unsigned distanceLengths[numDistanceCodes];
    std::fill(distanceLengths, distanceLengths + numDistanceCodes, 5);
    if (int error = buildCodeTree(s.literalTree, literalLengths, numLiteralCodes, maxCodeLength))
        return error;
    return buildCodeTree(s.distanceTree, distanceLengths, numDistanceCodes, maxCodeLength);
}

// Reads the code lengths of both alphabets, which are themselves Huffman coded, and builds the two
// trees from them. The code-length tree has to be built first because it decodes those lengths.
int buildDynamicTrees(InflateState& s)
{
    BitReader& in = s.in;
    // The three counts take 14 bits. Starting at most 7 bits into a byte they end within 21 bits,
    // so three remaining bytes cover them without further checks.
    if ((in.bit >> 3) + 2 >= in.size)
        return 49;
    // The largest possible counts, 288 and 32, match the array sizes below, so lengthAt stays in
    // range for every i < total.
    const unsigned hlit = in.readBits(5) + 257;
    const unsigned hdist = in.readBits(5) + 1;
    const unsigned hclen = in.readBits(4) + 4;

    if (!in.has(3 * hclen))
        return 49;
    // Entries beyond the hclen listed ones stay 0, which marks the symbol as unused.
    unsigned codeLengthLengths[numCodeLengthCodes] = {};
    for (unsigned i = 0; i < hclen; ++i)
        codeLengthLengths[codeLengthOrder[i]] = in.readBits(3);
    if (int error = buildCodeTree(s.codeLengthTree, codeLengthLengths, numCodeLengthCodes, maxCodeLengthCodeLength))
        return error;

    // Index i < hlit addresses the literal/length lengths, larger i the distance lengths, so a
    // run may cross from the first array into the second.
    unsigned literalLengths[numLiteralCodes] = {};
    unsigned distanceLengths[numDistanceCodes] = {};
    auto lengthAt = [&](unsigned i) -> unsigned& { return i < hlit ? literalLengths[i] : distanceLengths[i - hlit]; };
    const unsigned total = hlit + hdist;
    unsigned i = 0;
    while (i < total) {
        uint32_t symbol;
        if (int error = decodeSymbol(symbol, in, s.codeLengthTree))
            return error;
        if (symbol <= 15) {
            lengthAt(i++) = symbol;
            continue;
        }
        if (symbol > 18)
            return 16;
        // 16: repeat the previous length 3..6 times; 17: 3..10 zeros; 18: 11..138 zeros.
        static constexpr unsigned extraBits[3] = {2, 3, 7};
        static constexpr unsigned baseCount[3] = {3, 3, 11};
        static constexpr int overrunError[3] = {13, 14, 15};
        const unsigned kind = symbol - 16;
        if (in.atEnd() || !in.has(extraBits[kind]))
            return 50;
        // Symbol 18 with the extra value 5 gives 11 + 5 = 16 zeros.
        const unsigned count = baseCount[kind] + in.readBits(extraBits[kind]);
        unsigned value = 0;
        if (symbol == 16) {
            // The first length has no predecessor to repeat.
            if (i == 0)
                return 91;
            value = lengthAt(i - 1);
        }
        // A run has to end within the announced lengths, or lengthAt would write past its arrays.
        // Each repeat symbol has its own error number.
        if (count > total - i)
            return overrunError[kind];
        for (unsigned k = 0; k < count; ++k)
            lengthAt(i++) = value;
    }
    // Symbol 256 ends a block; without a code for it inflateHuffmanBlock could stop only on an
    // error.
    if (literalLengths[256] == 0)
        return 64;

    if (int error = buildCodeTree(s.literalTree, literalLengths, numLiteralCodes, maxCodeLength))
        return error;
    return buildCodeTree(s.distanceTree, distanceLengths, numDistanceCodes, maxCodeLength);
}

// Reads `count` extra bits after a check that some data is left; both failures give `error`.
int readExtraBits(unsigned& value, BitReader& in, unsigned count, int error)
{
    // Some data must be left even when count is 0, since further codes have to follow.
    if (in.atEnd() || !in.has(count))
        return error;
    value = in.readBits(count);
    return 0;
}

// Decodes until symbol 256, using trees that must have been built for this block. A match is read
// in stream order: length symbol, its extra bits, distance symbol, its extra bits.
int inflateHuffmanBlock(InflateState& s)
{
    std::vector<unsigned char>& out = s.out;
    for (;;) {
        uint32_t symbol;
        if (int error = decodeSymbol(symbol, s.in, s.literalTree))
            return error;
        if (symbol < 256) {
            // Doubling keeps the number of reallocations low, and the + 1 lets an empty vector
            // grow, from 0 to 2 bytes.
            if (s.produced >= out.size())
                out.resize(2 * (s.produced + 1));
            out[s.produced++] = static_cast<unsigned char>(symbol);
        } else if (symbol == 256) {
            return 0;
        } else if (symbol <= 285) {
            const unsigned lengthCode = symbol - 257;
            unsigned extra = 0;
            if (int error = readExtraBits(extra, s.in, lengthExtraBits[lengthCode], 51))
                return error;
            // Symbol 266 has lengthCode 9: base 13 and one extra bit give a length of 13 or 14.
            const size_t length = lengthBase[lengthCode] + extra;

            uint32_t distanceCode;
            if (int error = decodeSymbol(distanceCode, s.in, s.distanceTree))
                return error;
            // The tree can also hold codes 30 and 31, which have no entry in the distance tables.
            if (distanceCode >= 30)
                return 18;
            if (int error = readExtraBits(extra, s.in, distanceExtraBits[distanceCode], 51))
                return error;
            const size_t distance = distanceBase[distanceCode] + extra;
            // A match may start at the first byte written but not before it, or the copy below
            // would index in front of the vector.
            if (distance > s.produced)
                return 90;

            if (s.produced + length >= out.size())
                out.resize(2 * (s.produced + length));
            // Byte by byte: a match longer than its distance repeats its own output.
            for (size_t k = 0; k < length; ++k, ++s.produced)
                out[s.produced] = out[s.produced - distance];
        }
        // 286 and 287 output nothing.
    }
}

}  // namespace

// Any size out already has serves as buffer space and its contents are overwritten from the start.
// On success it is cut to the decoded length; on error it may hold partial output at a larger
// size. Bytes after the final block are not read.
int inflateZlib(std::vector<unsigned char>& out, const unsigned char* in, size_t size)
{
    if (size < 2)
        return 53;
    const unsigned cmf = in[0];
    const unsigned flg = in[1];
    // The two header bytes form a multiple of 31: 0x78 0x9C gives 120 * 256 + 156 = 30876 = 31 *
    // 996.
    if ((cmf * 256 + flg) % 31 != 0)
        return 24;
    if ((cmf & 15) != 8 || (cmf >> 4) > 7)
        return 25;
    // This bit announces a preset dictionary, which the caller has no way to pass in.
    if (flg & 32)
        return 26;

    InflateState s(in + 2, size - 2, out);
    for (;;) {
        if (s.in.atEnd() || !s.in.has(3))
            return 52;
        const unsigned final = s.in.readBit();
        const unsigned type = s.in.readBits(2);
        // Remains in place for block type 3, which no branch below handles.
        int error = 20;
        if (type == 0) {
            error = inflateStoredBlock(s);
        } else if (type == 1) {
            error = buildFixedTrees(s);
            if (!error)
                error = inflateHuffmanBlock(s);
        } else if (type == 2) {
            error = buildDynamicTrees(s);
            if (!error)
                error = inflateHuffmanBlock(s);
        }
        if (error)
            return error;
        if (final) {
            out.resize(s.produced);
            return 0;
        }
    }
}

}  // namespace reference
