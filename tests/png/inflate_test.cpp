/*
 * Tests the zlib decoder in both its forms, one filling a byte vector and one feeding a sink.
 * Streams come from zlib itself or are written bit by bit with DeflateWriter, and results are
 * checked against the original data, an expected error code or a reference decoder. The malformed
 * streams serve three times: for their own codes, for coverage of the error list, and as raw
 * material for cuts and random damage. Random data comes from generators with fixed seeds, so a
 * failure can be repeated.
 */
#include "png/inflate.h"
#include "tests/png/crafting.h"
#include "tests/png/oracle/zlib_oracle.h"
#include "tests/png/reference/reference.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <tuple>

namespace {

Bytes randomBytes(size_t size, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes data(size);
    for (auto& byte : data)
        byte = static_cast<unsigned char>(rng());
    return data;
}

// Adds words until there are at least size bytes, then cuts to exactly size, so the last word may
// be incomplete.
Bytes textBytes(size_t size, unsigned seed)
{
    static const char* words[] = {"the ",  "fractal ", "tunnel ", "light ",    "of ",  "a ",      "demo ",
                                  "runs ", "through ", "eight ",  "minutes\n", "and ", "music, ", "picture "};
    std::mt19937 rng(seed);
    std::string text;
    while (text.size() < size)
        text += words[rng() % std::size(words)];
    return Bytes(text.begin(), text.begin() + size);
}

// Long runs, short repeats and repeats far back, with the odd change.
Bytes repetitiveBytes(size_t size, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes pattern = randomBytes(300, seed);
    Bytes data;
    while (data.size() < size) {
        // About one round in three adds a run of 20 to 519 equal bytes; the others add the first 1
        // to 300 bytes of the pattern, which a compressor can find again further back.
        if (rng() % 3 == 0)
            data.insert(data.end(), 20 + rng() % 500, static_cast<unsigned char>(rng()));
        else
            data.insert(data.end(), pattern.begin(), pattern.begin() + 1 + rng() % pattern.size());
        // Changing one pattern byte now and then makes later copies differ from earlier ones, so
        // long matches break off at varying places.
        if (rng() % 5 == 0)
            pattern[rng() % pattern.size()] ^= 0x5A;
    }
    // The last piece usually overshoots, so the surplus is dropped here.
    data.resize(size);
    return data;
}

// The size of out on entry serves as a hint to the decoder, so callers may pass a vector that
// already holds data.
int inflateBytes(Bytes& out, const Bytes& stream)
{
    return inflateZlib(out, stream.data(), stream.size());
}

// How much of what it is offered a sink takes each time.
enum class Appetite { everything, nothing, someOrNone };

// Keeps what it takes, and what it was last offered beyond that: on success, the end of the output.
class CollectingSink final : public InflateSink {
public:
    CollectingSink(Appetite appetite, unsigned seed) : appetite_(appetite), rng_(seed) {}

    size_t take(const unsigned char* data, size_t size) override
    {
        size_t count = size;
        if (appetite_ == Appetite::nothing)
            count = 0;
        // About a third of the calls take nothing; the rest take 0 to size bytes. The + 1 makes
        // taking everything possible and keeps the modulus above zero when size is 0.
        if (appetite_ == Appetite::someOrNone)
            count = rng_() % 3 == 0 ? 0 : rng_() % (size + 1);
        taken_.insert(taken_.end(), data, data + count);
        // Replaces the earlier remainder instead of adding to it, because bytes left untaken are
        // offered again later. Keeping both would put them in the output twice.
        rest_.assign(data + count, data + size);
        return count;
    }
    // Joins the bytes taken with the final remainder. The result is the full output only after a
    // successful decode; after a failure the remainder may stop anywhere.
    Bytes output() const
    {
        Bytes all = taken_;
        all.insert(all.end(), rest_.begin(), rest_.end());
        return all;
    }

private:
    Appetite appetite_;
    std::mt19937 rng_;
    Bytes taken_;
    Bytes rest_;
};

// The streaming form: the same code, and on success the same bytes, whatever the sink takes.
void expectStreamedAlike(const Bytes& stream, int expectedCode, const Bytes& expected, const std::string& name)
{
    for (Appetite appetite : {Appetite::everything, Appetite::nothing, Appetite::someOrNone}) {
        // A new sink for each appetite, since taken bytes pile up over its lifetime. Seeding from
        // the stream's size makes the random appetite repeatable for a given stream.
        CollectingSink sink(appetite, unsigned(stream.size()));
        const int code = inflateZlib(sink, stream.data(), stream.size());
        ASSERT_EQ(expectedCode, code) << name << ", streamed, appetite " << int(appetite);
        if (code == 0) {
            ASSERT_EQ(expected, sink.output()) << name << ", streamed, appetite " << int(appetite);
        }
    }
}

// ---- Differential against zlib -------------------------------------------------------------

struct NamedData {
    const char* name;
    Bytes data;
};

const std::vector<NamedData>& differentialCorpus()
{
    // Built on first use and then shared by the parameterised tests. The random item exceeds 65535
    // bytes, the most one stored block can hold, so storing it takes several blocks.
    static const std::vector<NamedData> corpus = {
        {"empty", {}},
        {"text", textBytes(40000, 1)},
        {"random, above 64 KiB", randomBytes(70000, 2)},
        {"repetitive", repetitiveBytes(150000, 3)},
    };
    return corpus;
}

class InflateMatchesZlib : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(InflateMatchesZlib, DecodesWhatZlibEncoded)
{
    const auto [level, strategy] = GetParam();
    for (const NamedData& item : differentialCorpus()) {
        SCOPED_TRACE(item.name);
        const Bytes stream = compressWithZlib(item.data, level, strategy);
        Bytes out;
        ASSERT_EQ(0, inflateBytes(out, stream));
        EXPECT_EQ(item.data, out);
        // The initial size is only a hint: too small or too large, the result is the same.
        for (size_t hint : {item.data.size() / 3 + 1, item.data.size() * 2 + 100}) {
            // The 0xEE filling makes leftovers visible: bytes the decoder failed to overwrite or
            // trim would differ from the data. For the 40000 bytes of text the hints are 13334 and
            // 80100.
            Bytes hinted(hint, 0xEE);
            ASSERT_EQ(0, inflateBytes(hinted, stream));
            EXPECT_EQ(item.data, hinted);
        }
    }
}

// Returns letters only, as the result becomes part of a test name.
std::string strategyName(int strategy)
{
    switch (strategy) {
    case Z_FILTERED:
        return "Filtered";
    case Z_HUFFMAN_ONLY:
        return "HuffmanOnly";
    case Z_RLE:
        return "Rle";
    case Z_FIXED:
        return "Fixed";
    default:
        return "Default";
    }
}

// Range(0, 10) excludes its end, so levels 0 to 9 meet five strategies in 50 tests.
INSTANTIATE_TEST_SUITE_P(LevelsAndStrategies, InflateMatchesZlib,
                         testing::Combine(testing::Range(0, 10), testing::Values(Z_DEFAULT_STRATEGY, Z_FILTERED,
                                                                                 Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED)),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
                             // Gives names such as Level6Rle. GoogleTest requires them to be
                             // unique and made of letters, digits and underscores.
                             return "Level" + std::to_string(std::get<0>(info.param)) +
                                    strategyName(std::get<1>(info.param));
                         });

// Outputs many times the streaming form's window, in stored blocks too: the sink gets them whole,
// whether it takes each piece, leaves all to the end or takes what it likes.
TEST(Inflate, StreamsOutputsLargerThanItsWindow)
{
    const NamedData items[] = {{"text", textBytes(700000, 8)}, {"repetitive", repetitiveBytes(1500000, 9)}};
    for (const NamedData& item : items)
        for (int level : {0, 1, 9})
            for (int strategy : {Z_DEFAULT_STRATEGY, Z_RLE}) {
                const std::string name = std::string(item.name) + ", level " + std::to_string(level);
                expectStreamedAlike(compressWithZlib(item.data, level, strategy), 0, item.data, name);
            }
}

TEST(Inflate, IgnoresTheAdlerTrailerButNotATruncatedBody)
{
    const Bytes data = textBytes(3000, 4);
    const struct {
        const char* name;
        int level;
        int strategy;
    } encodings[] = {{"dynamic", 6, Z_DEFAULT_STRATEGY}, {"fixed", 6, Z_FIXED}, {"stored", 0, Z_DEFAULT_STRATEGY}};
    for (const auto& encoding : encodings) {
        SCOPED_TRACE(encoding.name);
        const Bytes stream = compressWithZlib(data, encoding.level, encoding.strategy);
        // The zlib trailer is a 4-byte Adler-32, so the deflate data ends 4 bytes before the
        // stream does.
        const size_t bodyEnd = stream.size() - 4;

        Bytes withoutTrailer(stream.begin(), stream.begin() + bodyEnd), out;
        // out is reused from here on, so later calls also have to replace the contents and size
        // left by earlier ones.
        EXPECT_EQ(0, inflateBytes(out, withoutTrailer));
        EXPECT_EQ(data, out);
        Bytes wrongTrailer = stream;
        wrongTrailer.back() ^= 0xFF;
        EXPECT_EQ(0, inflateBytes(out, wrongTrailer));
        EXPECT_EQ(data, out);

        // Every cut before the end of the final block fails; each prefix is its own exact-size buffer.
        for (size_t size = 0; size < bodyEnd; ++size) {
            const Bytes prefix(stream.begin(), stream.begin() + size);
            // Any error will do, as the place of the cut decides which one the decoder meets
            // first.
            ASSERT_NE(0, inflateBytes(out, prefix)) << "prefix of " << size << " bytes";
        }
    }
}

// ---- Hand-made streams ---------------------------------------------------------------------

// Emits code lengths as plain symbols, with 17 and 18 for runs of zeros.
void writeLengths(DeflateWriter& w, const HuffmanCode& codeLengthCode, const std::vector<unsigned>& lengths)
{
    for (size_t i = 0; i < lengths.size();) {
        size_t run = 0;
        // 138 is the longest run symbol 18 can state, 11 plus the 127 that fits in 7 bits. Thus
        // 200 zeros become two symbols 18, for 138 and 62, with extra values 127 and 51.
        while (i + run < lengths.size() && lengths[i + run] == 0 && run < 138)
            ++run;
        if (run >= 11) {
            w.symbol(codeLengthCode, 18);
            w.bits(unsigned(run - 11), 7);
            i += run;
        } else if (run >= 3) {
            w.symbol(codeLengthCode, 17);
            w.bits(unsigned(run - 3), 3);
            i += run;
        } else {
            // Reached by non-zero lengths and by zeros in runs of one or two, too short for symbol
            // 17. Symbol 16 is never written here, so tests that need a repeat write it
            // themselves.
            w.symbol(codeLengthCode, lengths[i++]);
        }
    }
}

std::vector<unsigned> lengthsWith(size_t count, std::initializer_list<std::pair<unsigned, unsigned>> symbolLengths)
{
    std::vector<unsigned> lengths(count, 0);
    // at() throws for a symbol outside count, so a mistyped test case stops instead of writing
    // past the vector.
    for (auto [symbol, length] : symbolLengths)
        lengths.at(symbol) = length;
    return lengths;
}

struct DynamicCodes {
    HuffmanCode literals;
    HuffmanCode distances;
};

// A dynamic block header with HLIT = literalLengths.size(), HDIST = distanceLengths.size().
DynamicCodes dynamicBlock(DeflateWriter& w, bool final, const std::vector<unsigned>& literalLengths,
                          const std::vector<unsigned>& distanceLengths)
{
    const HuffmanCode codeLengthCode = w.dynamicHeader(final, unsigned(literalLengths.size()),
                                                       unsigned(distanceLengths.size()), allCodeLengthSymbols());
    // The two lists are written separately, so no zero run crosses from the literals into the
    // distances, though the format would allow it.
    writeLengths(w, codeLengthCode, literalLengths);
    writeLengths(w, codeLengthCode, distanceLengths);
    // Callers must write the block's data with these codes, which follow from the lengths just
    // sent.
    return {canonicalCode(literalLengths), canonicalCode(distanceLengths)};
}

// Emits `filler` until `upcoming` more bits would end exactly on a byte boundary; the filler must
// advance the bit count by an odd number.
void alignEnd(DeflateWriter& w, unsigned upcoming, const std::function<void()>& filler)
{
    // An odd step reaches every remainder modulo 8 within eight steps, so at most seven fillers
    // are needed. An even step could miss the wanted remainder and loop for ever.
    while ((w.bitCount() + upcoming) % 8 != 0)
        filler();
}

// Starts a dynamic block header with HLIT 257, HDIST 1, every code-length symbol 5 bits long.
HuffmanCode codeLengthsOnly(DeflateWriter& w)
{
    // The caller goes on with the code lengths themselves: 257 + 1 = 258 places to fill.
    return w.dynamicHeader(true, 257, 1, allCodeLengthSymbols());
}

struct StreamCase {
    std::string name;
    Bytes stream;
    int code;
};

std::vector<StreamCase> malformedStreams()
{
    std::vector<StreamCase> cases;
    // Takes the stream as it stands at the call, so a case can be added, the writer extended and
    // another case added from it.
    auto add = [&](std::string name, const DeflateWriter& w, int code) { cases.push_back({name, w.stream(), code}); };
    const auto aOnly = lengthsWith(257, {{'a', 1}, {256, 2}});  // '11' leads to an empty slot

    cases.push_back({"no bytes", {}, inflateErrorStreamTooShort});
    cases.push_back({"one byte", {0x78}, inflateErrorStreamTooShort});
    // CMF and FLG, read as one big-endian number, must be a multiple of 31: 0x789C is 31 * 996, so
    // 0x789D leaves 1. The bytes 03 00 after it are an empty final fixed block.
    cases.push_back({"header check 78 9D", {0x78, 0x9D, 0x03, 0x00}, inflateErrorHeaderCheck});
    // 0x881C is 31 * 1124, so the header check passes and the window field is what fails. The next
    // two headers are multiples of 31 for the same reason.
    cases.push_back({"window field 8 (88 1C)", {0x88, 0x1C, 0x03, 0x00}, inflateErrorHeaderMethod});
    cases.push_back({"method 7 (77 09)", {0x77, 0x09, 0x03, 0x00}, inflateErrorHeaderMethod});
    cases.push_back({"preset dictionary (78 BB)", {0x78, 0xBB, 0x03, 0x00}, inflateErrorPresetDictionary});
    cases.push_back({"header only", {0x78, 0x9C}, inflateErrorBlockHeaderPastEnd});
    {
        DeflateWriter w;  // three empty non-final fixed blocks fill 30 bits; the 4th header is cut
        for (int i = 0; i < 3; ++i)
            w.blockHeader(false, 1), w.fixedSymbol(256);
        add("block header cut short", w, inflateErrorBlockHeaderPastEnd);
    }
    {
        // The empty stored block ends on a byte boundary, so not a single bit is left for the next
        // header.
        DeflateWriter w;
        w.blockHeader(false, 0), w.padToByte(), w.bits(0, 16), w.bits(0xFFFF, 16);
        add("no block after a non-final block", w, inflateErrorBlockHeaderPastEnd);
    }
    {
        DeflateWriter w;
        w.blockHeader(true, 0), w.padToByte(), w.bits(0, 16), w.bits(0xFF, 8);
        add("stored LEN and NLEN cut short", w, inflateErrorBlockHeaderPastEnd);
    }
    {
        DeflateWriter w;
        w.blockHeader(true, 3);
        add("block type 3", w, inflateErrorBlockType3);
    }
    {
        // LEN 1 calls for NLEN 0xFFFE. The one data byte is present, so the mismatch is the sole
        // error.
        DeflateWriter w;
        w.blockHeader(true, 0), w.padToByte(), w.bits(1, 16), w.bits(0, 16), w.bits('x', 8);
        add("stored NLEN not the complement", w, inflateErrorStoredLengthMismatch);
    }
    {
        DeflateWriter w;
        // Promises five bytes and supplies two, with a correct complement so that the length check
        // passes.
        w.blockHeader(true, 0), w.padToByte(), w.bits(5, 16), w.bits(0xFFFF ^ 5, 16), w.bits(0x4241, 16);
        add("stored bytes past the end", w, inflateErrorStoredBytesPastEnd);
    }
    {
        DeflateWriter w;
        w.blockHeader(true, 1);  // 5 zero bits follow; the end-of-block code needs 7
        add("data ends inside a code", w, inflateErrorCodePastEnd);
    }
    {
        DeflateWriter w;
        const auto codes = dynamicBlock(w, true, aOnly, {1});
        // 'a' has a 1-bit code, so the filler can stop at any bit. The two bits of '11' then end
        // the last byte.
        alignEnd(w, 2, [&] { w.symbol(codes.literals, 'a'); });
        w.code(3, 2);
        add("empty slot, data ends at the next bit", w, inflateErrorCodePastEnd);
        // One more bit opens a new byte, so the walk no longer meets the end of the data at the
        // empty slot and the code changes.
        w.bits(0, 1);
        add("empty slot, a bit follows", w, inflateErrorCodeOutsideTree);
    }
    {
        DeflateWriter w;
        const auto codes = dynamicBlock(w, true, lengthsWith(258, {{'a', 1}, {256, 2}, {257, 2}}), {0});
        // The literal gives the match something to copy, and the 8 bits give the distance walk
        // something to read. What remains wrong is the distance tree without codes.
        w.symbol(codes.literals, 'a'), w.symbol(codes.literals, 257), w.bits(0, 8);
        add("match without distance codes", w, inflateErrorCodeOutsideTree);
    }
    {
        DeflateWriter w;
        const HuffmanCode cl = codeLengthsOnly(w);
        for (int i = 0; i < 257; ++i)
            w.symbol(cl, 8);
        w.symbol(cl, 16), w.bits(3, 2);  // six copies, one place left
        add("repeat 16 past HLIT + HDIST", w, inflateErrorRepeatPastLengths);
    }
    {
        DeflateWriter w;
        const HuffmanCode cl = codeLengthsOnly(w);
        for (int i = 0; i < 257; ++i)
            w.symbol(cl, 8);
        w.symbol(cl, 17), w.bits(0, 3);
        add("zero run 17 past HLIT + HDIST", w, inflateErrorShortZeroRunPastLengths);
    }
    {
        DeflateWriter w;
        const HuffmanCode cl = codeLengthsOnly(w);
        for (int i = 0; i < 250; ++i)
            w.symbol(cl, 8);
        // 250 lengths leave 8 of the 258 places, while symbol 18 writes at least 11 zeros.
        w.symbol(cl, 18), w.bits(0, 7);
        add("zero run 18 past HLIT + HDIST", w, inflateErrorLongZeroRunPastLengths);
    }
    {
        DeflateWriter w;
        const HuffmanCode cl = codeLengthsOnly(w);
        // The bits after the symbol keep the end of the data out of reach, so the lack of a
        // previous length is what fails.
        w.symbol(cl, 16), w.bits(0, 2), w.bits(0, 8);
        add("repeat 16 as the first length", w, inflateErrorRepeatWithoutPrevious);
    }
    {
        DeflateWriter w;
        const HuffmanCode cl = codeLengthsOnly(w);
        // Supplies a previous length, without which the repeat would fail for another reason.
        w.symbol(cl, 8);
        // The data must end right after symbol 16, before its 2-bit count. The filler has to be a
        // 5-bit symbol: with 4-bit ones such as 8 the position might never fit.
        alignEnd(w, cl.lengths[16], [&] { w.symbol(cl, 9); });  // 9 has a 5-bit code
        w.symbol(cl, 16);
        add("repeat code at the end of the data", w, inflateErrorRepeatPastEnd);
    }
    {
        DeflateWriter w;
        const HuffmanCode cl = codeLengthsOnly(w);
        w.symbol(cl, 8);
        alignEnd(w, cl.lengths[16] + 1, [&] { w.symbol(cl, 9); });
        w.symbol(cl, 16), w.bits(0, 1);
        add("repeat count cut short", w, inflateErrorRepeatPastEnd);
    }
    {
        DeflateWriter w;
        // 3 + 13 = 16 bits, one short of the 17 that the block header with HLIT, HDIST and HCLEN
        // takes.
        w.blockHeader(true, 2), w.bits(0, 13);
        add("dynamic header in the last two bytes", w, inflateErrorDynamicHeaderPastEnd);
    }
    {
        DeflateWriter w;
        // HCLEN 15 announces 19 lengths of 3 bits, 57 in all, but padding from bit 17 to bit 24
        // leaves 7.
        w.blockHeader(true, 2), w.bits(0, 5), w.bits(0, 5), w.bits(15, 4), w.padToByte();
        add("code-length lengths cut short", w, inflateErrorDynamicHeaderPastEnd);
    }
    {
        DeflateWriter w;
        std::array<unsigned, 19> lengths{};
        // Four codes of 1 bit, where only two can be told apart.
        lengths[0] = lengths[16] = lengths[17] = lengths[18] = 1;
        w.dynamicHeader(true, 257, 1, lengths), w.bits(0, 16);
        add("over-subscribed code-length code", w, inflateErrorOverSubscribed);
    }
    {
        // Over-subscribed so that the walk reaches node 18, the last of the 19: no room for its children.
        DeflateWriter w;
        // In units of 1/128 of the code space, two 2-bit codes take 64, three 3-bit codes 48, one
        // 4-bit code 8 and four 6-bit codes 8. That already makes 128, so the two 7-bit codes are
        // too many.
        w.dynamicHeader(true, 257, 1, {0, 0, 0, 7, 0, 6, 2, 0, 0, 6, 3, 7, 2, 4, 6, 3, 6, 3, 0}), w.bits(0, 16);
        add("node table bound of the code-length code", w, inflateErrorOverSubscribed);
    }
    {
        DeflateWriter w;
        dynamicBlock(w, true, lengthsWith(257, {{0, 1}, {1, 1}, {2, 1}, {256, 1}}), {1});
        w.bits(0, 16);
        add("over-subscribed literal/length code", w, inflateErrorOverSubscribed);
    }
    {
        DeflateWriter w;
        // 'a' and 'b' form a complete code by themselves, so the tree builds and the missing
        // symbol 256 is the only fault.
        dynamicBlock(w, true, lengthsWith(257, {{'a', 1}, {'b', 1}}), {1});
        w.bits(0, 16);
        add("no code for end of block", w, inflateErrorNoEndOfBlockCode);
    }
    {
        DeflateWriter w;
        // Fixed distance codes are plain 5-bit numbers, so 30 can be written although deflate
        // gives it no distance.
        w.blockHeader(true, 1), w.fixedSymbol('a'), w.fixedSymbol(257), w.fixedDistance(30), w.bits(0, 16);
        add("distance symbol 30", w, inflateErrorDistanceSymbolAbove29);
    }
    {
        DeflateWriter w;
        w.blockHeader(true, 1), w.fixedSymbol('a');
        // The fixed code of 257 has 7 bits. Symbol 144 serves as filler because its code has 9
        // bits; an 8-bit literal such as 'a' would never move the alignment.
        alignEnd(w, 7, [&] { w.fixedSymbol(144); });
        w.fixedSymbol(257);
        add("match at the end of the data", w, inflateErrorMatchPastEnd);
    }
    {
        DeflateWriter w;
        w.blockHeader(true, 1), w.fixedSymbol('a');
        alignEnd(w, 7 + 1, [&] { w.fixedSymbol(144); });
        w.fixedSymbol(269), w.bits(0, 1);  // 269 takes two extra bits
        add("length extra bits cut short", w, inflateErrorMatchPastEnd);
    }
    {
        DeflateWriter w;
        w.blockHeader(true, 1), w.fixedSymbol('a');
        // Leaves room for the 7-bit length code and the 5-bit distance code, so the data ends with
        // the match.
        alignEnd(w, 7 + 5, [&] { w.fixedSymbol(144); });
        w.fixedSymbol(257), w.fixedDistance(0);  // no extra bits, still checked
        add("distance ends the data", w, inflateErrorMatchPastEnd);
    }
    {
        DeflateWriter w;
        w.blockHeader(true, 1), w.fixedSymbol('a'), w.fixedSymbol('b');
        alignEnd(w, 7 + 5 + 1, [&] { w.fixedSymbol(144); });
        w.fixedSymbol(257), w.fixedDistance(6), w.bits(0, 1);  // distance 6 takes two extra bits
        add("distance extra bits cut short", w, inflateErrorMatchPastEnd);
    }
    {
        DeflateWriter w;
        w.blockHeader(true, 1), w.fixedSymbol(257), w.fixedDistance(0), w.fixedSymbol(256), w.padToByte();
        add("match before any output", w, inflateErrorDistanceTooFar);
    }
    {
        DeflateWriter w;
        // Distance symbol 1 means two bytes back, one more than has been written.
        w.blockHeader(true, 1), w.fixedSymbol('a'), w.fixedSymbol(257), w.fixedDistance(1), w.fixedSymbol(256);
        add("match two back after one byte", w, inflateErrorDistanceTooFar);
    }
    {
        // With data enough on both sides that the table-driven path decodes it.
        DeflateWriter w;
        w.blockHeader(true, 1);
        for (int i = 0; i < 40; ++i)
            w.fixedSymbol('a' + i % 26);
        // Distance symbol 13 starts at 97 and takes 5 extra bits, so the value 3 gives 100.
        w.fixedSymbol(257), w.fixedDistance(13), w.bits(3, 5);  // 100 back after 40 bytes
        for (int i = 0; i < 40; ++i)
            w.fixedSymbol('a');
        w.fixedSymbol(256), w.padToByte();
        add("match too far back amid the data", w, inflateErrorDistanceTooFar);
    }
    return cases;
}

TEST(Inflate, EachMalformedStreamFailsWithItsCode)
{
    for (const StreamCase& c : malformedStreams()) {
        // A new vector each time, so no case inherits the output of the one before.
        Bytes out;
        EXPECT_EQ(c.code, inflateBytes(out, c.stream)) << c.name;
    }
}

// Each code of the compressed data has a case above; a code added to the list needs one too.
TEST(Inflate, EveryInflateCodeHasAMalformedStream)
{
    std::set<int> tested;
    // Collects the codes the cases expect, not those the decoder returned; the test above is what
    // ties the two together.
    for (const StreamCase& c : malformedStreams())
        tested.insert(c.code);
    // A code-length symbol above 18 is a guard no stream can reach.
    for (const DecodeErrorInfo& error : decodeErrors)
        if (error.stage == DecodeStage::inflate && error.code != inflateErrorCodeLengthSymbolAbove18) {
            EXPECT_EQ(1u, tested.count(error.code)) << "no stream fails with " << error.code << ": " << error.meaning;
        }
}

Bytes decodeOrFail(const Bytes& stream)
{
    Bytes out;
    // EXPECT lets the caller go on after a failure, so its comparison then runs on whatever out
    // holds.
    EXPECT_EQ(0, inflateBytes(out, stream));
    return out;
}

TEST(Inflate, AcceptsEveryValidHeaderWhateverTheLevelBits)
{
    // All four headers are multiples of 31 with method 8. They differ in the level bits, and 08 1D
    // also declares the smallest window, 256 bytes.
    for (auto [cmf, flg] : {std::pair{0x78, 0x9C}, {0x78, 0x01}, {0x78, 0xDA}, {0x08, 0x1D}}) {
        const Bytes stream{static_cast<unsigned char>(cmf), static_cast<unsigned char>(flg), 0x03, 0x00};
        EXPECT_EQ(Bytes{}, decodeOrFail(stream)) << std::hex << cmf << ' ' << flg;
    }
}

TEST(Inflate, StoredBlockOfLengthZeroIsEmpty)
{
    DeflateWriter w;
    w.blockHeader(true, 0), w.padToByte(), w.bits(0, 16), w.bits(0xFFFF, 16);
    EXPECT_EQ(Bytes{}, decodeOrFail(w.stream()));
}

TEST(Inflate, MatchLongerThanItsDistanceRepeatsItsOutput)
{
    DeflateWriter w;
    // Symbol 264 is a length of 10 and distance symbol 0 is one byte back, so the copy reads bytes
    // it has just written: 1 + 10 = 11.
    w.blockHeader(true, 1), w.fixedSymbol('x'), w.fixedSymbol(264), w.fixedDistance(0), w.fixedSymbol(256);
    EXPECT_EQ(Bytes(11, 'x'), decodeOrFail(w.stream()));
}

TEST(Inflate, FixedSymbols286And287OutputNothing)
{
    DeflateWriter w;
    // The literal comes directly after 286, so the test also shows that no distance is read for
    // it.
    w.blockHeader(true, 1), w.fixedSymbol('A'), w.fixedSymbol(286), w.fixedSymbol('B'), w.fixedSymbol(287);
    w.fixedSymbol(256);
    EXPECT_EQ((Bytes{'A', 'B'}), decodeOrFail(w.stream()));
}

TEST(Inflate, Hlit288GivesCodesTo286And287)
{
    DeflateWriter w;
    // Four 2-bit codes fill the code space, so 286 and 287 get real codes that decode without an
    // empty slot.
    const auto codes = dynamicBlock(w, true, lengthsWith(288, {{'a', 2}, {256, 2}, {286, 2}, {287, 2}}), {1});
    for (unsigned symbol : {unsigned('a'), 286u, unsigned('a'), 287u, 256u})
        w.symbol(codes.literals, symbol);
    EXPECT_EQ((Bytes{'a', 'a'}), decodeOrFail(w.stream()));
}

TEST(Inflate, RepeatAtHlitCopiesTheLastLiteralLengthIntoTheDistances)
{
    // HLIT 258, HDIST 3: a repeat at index 258 gives all three distance codes 257's length.
    DeflateWriter w;
    // The decoder has to treat the 258 + 3 lengths as one sequence, or the repeat below would have
    // no previous length.
    const HuffmanCode cl = w.dynamicHeader(true, 258, 3, allCodeLengthSymbols());
    const auto literalLengths = lengthsWith(258, {{'a', 2}, {256, 2}, {257, 2}});
    writeLengths(w, cl, literalLengths);
    // Count bits 0 mean three copies, just enough for the three distance places.
    w.symbol(cl, 16), w.bits(0, 2);
    const HuffmanCode literals = canonicalCode(literalLengths);
    const HuffmanCode distances = canonicalCode({2, 2, 2});
    // The match is 3 long at distance 1, so with the first 'a' the output is four bytes.
    w.symbol(literals, 'a'), w.symbol(literals, 257), w.symbol(distances, 0), w.symbol(literals, 256);
    EXPECT_EQ(Bytes(4, 'a'), decodeOrFail(w.stream()));
}

TEST(Inflate, OverSubscriptionShowsOnlyWhenAnotherCodeFollows)
{
    // Three 1-bit code-length codes: the third lands on the first and nothing follows, so the tree
    // builds; the all-zero lengths then fail for the missing end-of-block code instead.
    DeflateWriter w;
    std::array<unsigned, 19> lengths{};
    lengths[0] = lengths[16] = lengths[17] = 1;
    w.dynamicHeader(true, 257, 1, lengths);
    for (int i = 0; i < 258; ++i)
        w.bits(0, 1);  // symbol 0 is '0'
    // Keeps data available after the last length, so the stream does not run out before the
    // end-of-block check.
    w.bits(0, 8);
    Bytes out;
    EXPECT_EQ(inflateErrorNoEndOfBlockCode, inflateBytes(out, w.stream()));
}

// ---- Differential against the former bit-by-bit decoder ------------------------------------

// The same code and, on success, the same bytes, whatever the output's initial size.
void expectSameAsReference(const Bytes& stream, const std::string& name)
{
    Bytes expected;
    const int expectedCode = reference::inflateZlib(expected, stream.data(), stream.size());
    // Starts from an empty vector, one as long as the stream, and one of four times that plus 64,
    // which is larger than some outputs and smaller than others.
    for (size_t hint : {size_t(0), stream.size(), 4 * stream.size() + 64}) {
        Bytes out(hint, 0xEE);
        const int code = inflateBytes(out, stream);
        ASSERT_EQ(expectedCode, code) << name << ", hint " << hint;
        // After a failure only the codes are compared; what either decoder has written by then may
        // differ.
        if (code == 0) {
            ASSERT_EQ(expected, out) << name << ", hint " << hint;
        }
    }
    expectStreamedAlike(stream, expectedCode, expected, name);
}

// Every cut of the stream, and single bit flips and byte overwrites spread over it.
void expectDamageHandledAlike(const Bytes& stream, const std::string& name, std::mt19937& rng)
{
    // Leaves the whole stream out, as the loop stops one byte short. Each comparison decodes up to
    // seven times: once by the reference, three times by hint and three times through sinks.
    for (size_t size = 0; size < stream.size(); ++size)
        expectSameAsReference(Bytes(stream.begin(), stream.begin() + size), name + ", cut at " + std::to_string(size));
    // The check for an empty stream matters because one malformed case has no bytes, and rng() % 0
    // would be undefined.
    for (int i = 0; i < 300 && !stream.empty(); ++i) {
        Bytes damaged = stream;
        const size_t at = rng() % stream.size();
        // Odd rounds flip one bit; even rounds write a random byte, which may happen to equal the
        // old one.
        if (i % 2)
            damaged[at] ^= static_cast<unsigned char>(1u << (rng() % 8));
        else
            damaged[at] = static_cast<unsigned char>(rng());
        expectSameAsReference(damaged, name + ", byte " + std::to_string(at) + " changed");
    }
}

TEST(InflateMatchesReference, ZlibStreamsWholeCutAndDamaged)
{
    std::mt19937 rng(21);
    // The large items are compared whole only: cutting them at every byte would mean tens of
    // thousands of decodes of long streams.
    for (const NamedData& item : differentialCorpus())
        for (int level : {1, 6, 9})
            for (int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED})
                expectSameAsReference(compressWithZlib(item.data, level, strategy), item.name);

    const NamedData small[] = {
        {"text", textBytes(2500, 5)}, {"random", randomBytes(600, 6)}, {"repetitive", repetitiveBytes(4000, 7)}};
    for (const NamedData& item : small)
        for (int strategy : {Z_DEFAULT_STRATEGY, Z_RLE, Z_FIXED})
            expectDamageHandledAlike(compressWithZlib(item.data, 9, strategy), item.name, rng);
}

TEST(InflateMatchesReference, MalformedStreamsWholeCutAndDamaged)
{
    std::mt19937 rng(22);
    for (const StreamCase& c : malformedStreams())
        expectDamageHandledAlike(c.stream, c.name, rng);
}

// Code lengths of a complete code of `count` codes no longer than 15 bits, by splitting random
// leaves, handed to random symbols.
std::vector<unsigned> randomCompleteLengths(size_t symbols, unsigned count, std::mt19937& rng)
{
    // Starts with a single leaf of depth 0, the whole code space. With count 1 no split takes
    // place and that leaf gives length 0, so no symbol gets a code.
    std::vector<unsigned> leaves{0};
    while (leaves.size() < count) {
        unsigned& leaf = leaves[rng() % leaves.size()];
        // A leaf at 15 bits cannot go deeper, so another is drawn; the counts used here leave
        // plenty of splittable leaves.
        if (leaf == 15)
            continue;
        // Splitting replaces a leaf by two one level deeper, which keeps the code complete: {0}
        // becomes {1, 1}, then perhaps {1, 2, 2}, and 1/2 + 1/4 + 1/4 = 1. leaf must not be used
        // after push_back, which may move the vector's storage.
        leaf += 1;
        leaves.push_back(leaf);
    }
    std::vector<unsigned> lengths(symbols, 0);
    std::vector<size_t> order(symbols);
    for (size_t i = 0; i < symbols; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    // The shuffled order has no duplicates, so no length overwrites another. count must not exceed
    // symbols, or this would read past the end of order.
    for (size_t i = 0; i < leaves.size(); ++i)
        lengths[order[i]] = leaves[i];
    return lengths;
}

// Dynamic blocks with complete, incomplete and over-subscribed codes of every length up to 15,
// followed by random bits: long codes, empty slots and odd trees, each against the data's end.
TEST(InflateMatchesReference, RandomCodesOverRandomBits)
{
    std::mt19937 rng(23);
    for (int round = 0; round < 1500; ++round) {
        auto lengthsFor = [&](size_t symbols, unsigned count) {
            std::vector<unsigned> lengths = randomCompleteLengths(symbols, count, rng);
            const unsigned damage = rng() % 4;  // 0: one code fewer, 1: one code more, else complete
            const size_t at = rng() % symbols;
            // The chosen symbol may have no code to begin with, in which case nothing changes.
            if (damage == 0)
                lengths[at] = 0;
            // Either adds a code or changes the length of an existing one, so the result can be
            // over-subscribed, incomplete or still complete.
            if (damage == 1)
                lengths[at] = 1 + rng() % 15;
            return lengths;
        };
        std::vector<unsigned> literals = lengthsFor(288, 2 + rng() % 286);
        // Without a code for 256 the block fails before its data. Three out of four such rounds
        // therefore get a 15-bit one, which over-subscribes a code that was complete.
        if (literals[256] == 0 && rng() % 4)
            literals[256] = 15;
        // Between 1 and 32 leaves, so blocks with no distance codes at all occur too.
        const std::vector<unsigned> distances = lengthsFor(32, 1 + rng() % 32);

        DeflateWriter w;
        // A non-final block that reaches its end makes the decoder look for a further header in
        // the random bits.
        dynamicBlock(w, rng() % 2, literals, distances);
        // Some literals first, so that matches have something to copy.
        const HuffmanCode code = canonicalCode(literals);
        // Up to 40 literals, as draws of symbols without a code are skipped.
        for (unsigned i = 0; i < 40; ++i)
            if (unsigned symbol = rng() % 256; literals[symbol])
                w.symbol(code, symbol);
        // Up to 2999 bits, so the data can end at any point of a code, its extra bits or a later
        // block.
        for (unsigned i = 0, bits = rng() % 3000; i < bits; ++i)
            w.bits(rng() % 2, 1);
        expectSameAsReference(w.stream(), "round " + std::to_string(round));
    }
}

}  // namespace
