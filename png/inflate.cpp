#include "png/inflate.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr uint32_t numLiteralCodes = 288;  // literal/length alphabet, always full size
constexpr uint32_t numDistanceCodes = 32;  // distance alphabet, always full size
constexpr uint32_t numCodeLengthCodes = 19;
constexpr unsigned maxCodeLength = 15;
constexpr unsigned maxCodeLengthCodeLength = 7;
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
    bool has(unsigned count) const { return count <= size * 8 - bit; }
    unsigned readBit()
    {
        unsigned value = (data[bit >> 3] >> (bit & 7)) & 1u;
        ++bit;
        return value;
    }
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
    std::array<uint32_t, 2 * numLiteralCodes> slots;
    uint32_t numcodes = 0;
};

int buildCodeTree(CodeTree& tree, const unsigned* lengths, uint32_t numcodes, unsigned maxLength)
{
    // Canonical codes, RFC 1951 section 3.2.2.
    std::array<uint32_t, maxCodeLength + 1> lengthCount{};
    std::array<uint32_t, maxCodeLength + 1> nextCode{};
    for (uint32_t n = 0; n < numcodes; ++n)
        ++lengthCount[lengths[n]];
    lengthCount[0] = 0;
    uint32_t code = 0;
    for (unsigned bits = 1; bits <= maxLength; ++bits) {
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
            if (position > numcodes - 2)
                return inflateErrorOverSubscribed;
            uint32_t& slot = tree.slots[2 * position + bit];
            if (slot != emptySlot) {
                // Unsigned on purpose: landing on a symbol gives a huge position, and the next
                // bit placed fails above.
                position = slot - numcodes;
            } else if (i + 1 == length) {
                slot = n;
                position = 0;
            } else {
                ++nodesCreated;
                slot = numcodes + nodesCreated;
                position = nodesCreated;
            }
        }
    }
    return 0;
}

// One bit at a time through the node table; where the data ends and where an empty slot is met
// decide between inflateErrorCodePastEnd and inflateErrorCodeOutsideTree.
int decodeSymbol(uint32_t& symbol, BitReader& in, const CodeTree& tree)
{
    uint32_t node = 0;
    for (;;) {
        if (in.atEnd())
            return inflateErrorCodePastEnd;
        const unsigned bit = in.readBit();
        if (node >= tree.numcodes)
            return inflateErrorCodeOutsideTree;
        const uint32_t value = tree.slots[2 * node + bit];
        if (value < tree.numcodes) {
            symbol = value;
            return 0;
        }
        node = value - tree.numcodes;
    }
}

// First-level lookup tables over the code trees: the next `Bits` bits of the data, least
// significant first, give the symbol and its code length at once. Codes longer than the table
// continue through the tree; anything the tree would reject is left to the exact path.
constexpr uint32_t entrySubtree = 1u << 24;  // low 16 bits: the tree node reached after `Bits` bits
constexpr uint32_t entryExact = 1u << 25;    // an empty slot within `Bits` bits: decode exactly

template <unsigned Bits>
struct FastTable {
    // A resolved code: symbol | code length << 16.
    std::array<uint32_t, 1u << Bits> entries;
};
using LiteralTable = FastTable<10>;
using DistanceTable = FastTable<8>;

// Walks the tree depth first, so that the table says exactly what the tree decodes, odd trees of
// over-subscribed lengths included.
template <unsigned Bits>
void fillFastTable(FastTable<Bits>& table, const CodeTree& tree, uint32_t node, unsigned depth, uint32_t prefix)
{
    for (uint32_t bit = 0; bit < 2; ++bit) {
        const uint32_t value = tree.slots[2 * node + bit];
        const uint32_t index = prefix | bit << depth;
        const unsigned length = depth + 1;
        const uint32_t child = value - tree.numcodes;  // unsigned: symbols wrap to huge values
        uint32_t entry;
        if (value < tree.numcodes) {
            entry = value | length << 16;
        } else if (child >= tree.numcodes) {
            entry = entryExact;
        } else if (length < Bits) {
            fillFastTable(table, tree, child, length, index);
            continue;
        } else {
            entry = entrySubtree | child;
        }
        for (uint32_t i = index; i < table.entries.size(); i += 1u << length)
            table.entries[i] = entry;
    }
}

template <unsigned Bits>
void buildFastTable(FastTable<Bits>& table, const CodeTree& tree)
{
    fillFastTable(table, tree, 0, 0, 0);
}

// Continues a code past the table's bits through the tree, up to the longest code length; false
// where the exact path has to decide (an empty slot, a node outside the table, an odd deep tree).
bool walkTree(uint32_t& symbol, unsigned& length, uint64_t bits, const CodeTree& tree, uint32_t node, unsigned used)
{
    for (; used < maxCodeLength; ++used) {
        if (node >= tree.numcodes)
            return false;
        const uint32_t value = tree.slots[2 * node + ((bits >> used) & 1u)];
        if (value < tree.numcodes) {
            symbol = value;
            length = used + 1;
            return true;
        }
        node = value - tree.numcodes;
    }
    return false;
}

// Symbol and code length of the code at the bottom of `bits`; false where the exact path decides.
template <unsigned Bits>
bool lookUp(uint32_t& symbol, unsigned& length, uint64_t bits, const FastTable<Bits>& table, const CodeTree& tree)
{
    const uint32_t entry = table.entries[bits & ((1u << Bits) - 1)];
    if (entry < entrySubtree) {
        symbol = entry & 0xFFFF;
        length = entry >> 16;
        return true;
    }
    return (entry & entrySubtree) && walkTree(symbol, length, bits, tree, entry & 0xFFFF, Bits);
}

uint64_t loadLittleEndian64(const unsigned char* p)
{
    uint64_t value;
    std::memcpy(&value, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    value = __builtin_bswap64(value);
#endif
    return value;
}

// A match reaches at most this far back, so a window keeps this much of what the sink has taken.
constexpr size_t historyBytes = 32768;
// A window's first size: the history and room for a stretch of output between hand-overs, small
// enough to stay in the cache where the sink reads it.
constexpr size_t windowBytes = historyBytes + 224 * 1024;

struct InflateState {
    InflateState(const unsigned char* data, size_t size, std::vector<unsigned char>& output, InflateSink* to)
        : in{data, size}, out(output), sink(to)
    {
    }

    BitReader in;
    // The whole output, or without a sink the whole output; with one, a window: the history and what
    // the sink has not taken yet.
    std::vector<unsigned char>& out;
    size_t produced = 0;  // bytes in out
    InflateSink* sink;
    size_t taken = 0;  // with a sink: the bytes at the start of out that it has taken
    CodeTree literalTree;
    CodeTree distanceTree;
    CodeTree codeLengthTree;
    LiteralTable literalTable;
    DistanceTable distanceTable;
};

// Called where the output has no room for `needed` more bytes (no room at all for needed 0): hands
// the sink what it has not taken and keeps only the history and the rest. True when that made the
// room; the caller grows the output otherwise (and always without a sink).
bool handOver(InflateState& s, size_t needed)
{
    if (!s.sink)
        return false;
    s.taken += s.sink->take(s.out.data() + s.taken, s.produced - s.taken);
    const size_t keepFrom = std::min(s.taken, s.produced - std::min(s.produced, historyBytes));
    std::memmove(s.out.data(), s.out.data() + keepFrom, s.produced - keepFrom);
    s.produced -= keepFrom;
    s.taken -= keepFrom;
    return s.produced + needed < s.out.size();
}

int inflateStoredBlock(InflateState& s)
{
    BitReader& in = s.in;
    size_t byte = (in.bit + 7) >> 3;
    if (in.size - byte < 4)
        return inflateErrorBlockHeaderPastEnd;
    const unsigned length = in.data[byte] | in.data[byte + 1] << 8;
    const unsigned lengthComplement = in.data[byte + 2] | in.data[byte + 3] << 8;
    if (length + lengthComplement != 65535)
        return inflateErrorStoredLengthMismatch;
    if (s.produced + length >= s.out.size() && !handOver(s, length))
        s.out.resize(s.produced + length);
    byte += 4;
    if (in.size - byte < length)
        return inflateErrorStoredBytesPastEnd;
    std::copy_n(in.data + byte, length, s.out.begin() + s.produced);
    s.produced += length;
    in.bit = (byte + length) * 8;
    return 0;
}

int buildFixedTrees(InflateState& s)
{
    unsigned literalLengths[numLiteralCodes];
    std::fill(literalLengths, literalLengths + 144, 8);
    std::fill(literalLengths + 144, literalLengths + 256, 9);
    std::fill(literalLengths + 256, literalLengths + 280, 7);
    std::fill(literalLengths + 280, literalLengths + numLiteralCodes, 8);
    unsigned distanceLengths[numDistanceCodes];
    std::fill(distanceLengths, distanceLengths + numDistanceCodes, 5);
    if (int error = buildCodeTree(s.literalTree, literalLengths, numLiteralCodes, maxCodeLength))
        return error;
    return buildCodeTree(s.distanceTree, distanceLengths, numDistanceCodes, maxCodeLength);
}

int buildDynamicTrees(InflateState& s)
{
    BitReader& in = s.in;
    if ((in.bit >> 3) + 2 >= in.size)
        return inflateErrorDynamicHeaderPastEnd;
    const unsigned hlit = in.readBits(5) + 257;
    const unsigned hdist = in.readBits(5) + 1;
    const unsigned hclen = in.readBits(4) + 4;

    if (!in.has(3 * hclen))
        return inflateErrorDynamicHeaderPastEnd;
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
            return inflateErrorCodeLengthSymbolAbove18;
        // 16: repeat the previous length 3..6 times; 17: 3..10 zeros; 18: 11..138 zeros.
        static constexpr unsigned extraBits[3] = {2, 3, 7};
        static constexpr unsigned baseCount[3] = {3, 3, 11};
        static constexpr int overrunError[3] = {inflateErrorRepeatPastLengths, inflateErrorShortZeroRunPastLengths,
                                                inflateErrorLongZeroRunPastLengths};
        const unsigned kind = symbol - 16;
        if (in.atEnd() || !in.has(extraBits[kind]))
            return inflateErrorRepeatPastEnd;
        const unsigned count = baseCount[kind] + in.readBits(extraBits[kind]);
        unsigned value = 0;
        if (symbol == 16) {
            if (i == 0)
                return inflateErrorRepeatWithoutPrevious;
            value = lengthAt(i - 1);
        }
        if (count > total - i)
            return overrunError[kind];
        for (unsigned k = 0; k < count; ++k)
            lengthAt(i++) = value;
    }
    if (literalLengths[256] == 0)
        return inflateErrorNoEndOfBlockCode;

    if (int error = buildCodeTree(s.literalTree, literalLengths, numLiteralCodes, maxCodeLength))
        return error;
    return buildCodeTree(s.distanceTree, distanceLengths, numDistanceCodes, maxCodeLength);
}

// Reads `count` extra bits after a check that some data is left; both failures give `error`.
int readExtraBits(unsigned& value, BitReader& in, unsigned count, int error)
{
    if (in.atEnd() || !in.has(count))
        return error;
    value = in.readBits(count);
    return 0;
}

// One symbol of a Huffman block, and its match, one bit at a time with every check: the yardstick
// the fast path must agree with, and the path for whatever it leaves.
int decodeExactly(InflateState& s, bool& blockEnded)
{
    std::vector<unsigned char>& out = s.out;
    uint32_t symbol;
    if (int error = decodeSymbol(symbol, s.in, s.literalTree))
        return error;
    if (symbol < 256) {
        if (s.produced >= out.size() && !handOver(s, 0))
            out.resize(2 * (s.produced + 1));
        out[s.produced++] = static_cast<unsigned char>(symbol);
    } else if (symbol == 256) {
        blockEnded = true;
    } else if (symbol <= 285) {
        const unsigned lengthCode = symbol - 257;
        unsigned extra = 0;
        if (int error = readExtraBits(extra, s.in, lengthExtraBits[lengthCode], inflateErrorMatchPastEnd))
            return error;
        const size_t length = lengthBase[lengthCode] + extra;

        uint32_t distanceCode;
        if (int error = decodeSymbol(distanceCode, s.in, s.distanceTree))
            return error;
        if (distanceCode >= 30)
            return inflateErrorDistanceSymbolAbove29;
        if (int error = readExtraBits(extra, s.in, distanceExtraBits[distanceCode], inflateErrorMatchPastEnd))
            return error;
        const size_t distance = distanceBase[distanceCode] + extra;
        if (distance > s.produced)  // a window holds the history: only the first one can fail here
            return inflateErrorDistanceTooFar;

        if (s.produced + length >= out.size() && !handOver(s, length))
            out.resize(2 * (s.produced + length));
        // Byte by byte: a match longer than its distance repeats its own output.
        for (size_t k = 0; k < length; ++k, ++s.produced)
            out[s.produced] = out[s.produced - distance];
    }
    // 286 and 287 output nothing.
    return 0;
}

// Copies a match whose bytes all fit, with room for 7 more after it.
void copyMatch(unsigned char* to, size_t distance, size_t length)
{
    const unsigned char* from = to - distance;
    if (distance >= 8) {
        // Each 8-byte step reads only bytes already written.
        for (size_t k = 0; k < length; k += 8)
            std::memcpy(to + k, from + k, 8);
    } else if (distance == 1) {
        std::memset(to, from[0], length);
    } else {
        // The output repeats with the distance as its period, so once a multiple of it of 8 or
        // more is written, 8-byte steps from that far back read only bytes already written.
        size_t period = distance;
        while (period < 8)
            period += distance;
        const size_t head = std::min(period, length);
        for (size_t k = 0; k < head; ++k)
            to[k] = from[k];
        for (size_t k = head; k < length; k += 8)
            std::memcpy(to + k, to + k - period, 8);
    }
}

// The bits one symbol with its match can take: a 15-bit code and 5 extra bits, a 15-bit distance
// code and 13 extra bits.
constexpr unsigned bitsPerStep = 48;

// Decodes symbols through the tables while the next step's bits all lie inside the data, so that
// no end-of-data check can fire, and the step needs no decision the exact path owns (a code the
// table leaves to it, a distance code of 30 or 31, a distance too far, a growing output). Leaves
// the reader at the first step it did not take. True when it reached the end of the block.
bool decodeFast(InflateState& s)
{
    const unsigned char* data = s.in.data;
    const size_t size = s.in.size;
    size_t next = s.in.bit >> 3;  // the first byte not in the buffer
    if (size < 8 || next > size - 8)
        return false;
    uint64_t buffer = loadLittleEndian64(data + next) >> (s.in.bit & 7);
    unsigned count = 64 - (s.in.bit & 7);  // bits in the buffer not yet taken
    next += 8;

    unsigned char* out = s.out.data();
    const size_t capacity = s.out.size();
    size_t produced = s.produced;
    bool blockEnded = false;
    for (;;) {
        if (count < bitsPerStep) {
            if (next > size - 8)
                break;
            // Whole bytes only; the bits above `count` repeat the bytes the next load brings.
            buffer |= loadLittleEndian64(data + next) << count;
            next += (63 - count) >> 3;
            count |= 56;
        }
        const uint64_t stepBuffer = buffer;
        const unsigned stepCount = count;
        auto take = [&](unsigned n) {
            const uint64_t value = buffer & ((uint64_t(1) << n) - 1);
            buffer >>= n;
            count -= n;
            return unsigned(value);
        };
        auto undoStep = [&] {
            buffer = stepBuffer;
            count = stepCount;
        };

        uint32_t symbol;
        unsigned codeLength;
        if (!lookUp(symbol, codeLength, buffer, s.literalTable, s.literalTree))
            break;
        take(codeLength);
        if (symbol < 256) {
            if (produced >= capacity) {
                undoStep();
                break;
            }
            out[produced++] = static_cast<unsigned char>(symbol);
            continue;
        }
        if (symbol == 256) {
            blockEnded = true;
            break;
        }
        if (symbol > 285)
            continue;
        const unsigned lengthCode = symbol - 257;
        const size_t length = lengthBase[lengthCode] + take(lengthExtraBits[lengthCode]);

        uint32_t distanceCode;
        if (!lookUp(distanceCode, codeLength, buffer, s.distanceTable, s.distanceTree) || distanceCode >= 30) {
            undoStep();
            break;
        }
        take(codeLength);
        const size_t distance = distanceBase[distanceCode] + take(distanceExtraBits[distanceCode]);
        if (distance > produced || capacity - produced < length + 8) {
            undoStep();
            break;
        }
        copyMatch(out + produced, distance, length);
        produced += length;
    }
    s.in.bit = next * 8 - count;
    s.produced = produced;
    return blockEnded;
}

int inflateHuffmanBlock(InflateState& s)
{
    buildFastTable(s.literalTable, s.literalTree);
    buildFastTable(s.distanceTable, s.distanceTree);
    for (;;) {
        if (decodeFast(s))
            return 0;
        bool blockEnded = false;
        if (int error = decodeExactly(s, blockEnded))
            return error;
        if (blockEnded)
            return 0;
    }
}

// Decodes into `out`, handing the output to `sink` when there is one.
int inflateInto(std::vector<unsigned char>& out, InflateSink* sink, const unsigned char* in, size_t size)
{
    if (size < 2)
        return inflateErrorStreamTooShort;
    const unsigned cmf = in[0];
    const unsigned flg = in[1];
    if ((cmf * 256 + flg) % 31 != 0)
        return inflateErrorHeaderCheck;
    if ((cmf & 15) != 8 || (cmf >> 4) > 7)
        return inflateErrorHeaderMethod;
    if (flg & 32)
        return inflateErrorPresetDictionary;

    InflateState s(in + 2, size - 2, out, sink);
    for (;;) {
        if (s.in.atEnd() || !s.in.has(3))
            return inflateErrorBlockHeaderPastEnd;
        const unsigned final = s.in.readBit();
        const unsigned type = s.in.readBits(2);
        int error = inflateErrorBlockType3;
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
            if (sink)
                sink->take(out.data() + s.taken, s.produced - s.taken);
            else
                out.resize(s.produced);
            return 0;
        }
    }
}

}  // namespace

int inflateZlib(std::vector<unsigned char>& out, const unsigned char* in, size_t size)
{
    return inflateInto(out, nullptr, in, size);
}

int inflateZlib(InflateSink& sink, const unsigned char* in, size_t size)
{
    std::vector<unsigned char> window(windowBytes);
    return inflateInto(window, &sink, in, size);
}
