// The error codes of the PNG decoder and its inflate stage: one numbering, listed once. The
// numbers are fixed: they reach the user in messages, and the fuzz corpus and former decoders
// expect them.
#pragma once

#include <cstddef>
#include <iterator>

// X(stage, name, number, meaning): stage inflate for codes of the compressed data (the PNG decoder
// passes them on unchanged), png for codes of the file around it.
#define ORBIDANE_DECODE_ERRORS(X)                                                                                      \
    X(inflate, CodePastEnd, 10, "the next bit of a Huffman code lies at or beyond the end of the data")                \
    X(inflate, CodeOutsideTree, 11,                                                                                    \
      "a bit sequence leads to a node outside the code tree (an empty slot was reached)")                              \
    X(inflate, RepeatPastLengths, 13, "a repeat-previous-length code (16) runs past HLIT + HDIST lengths")             \
    X(inflate, ShortZeroRunPastLengths, 14, "a short zero-run code (17) runs past HLIT + HDIST lengths")               \
    X(inflate, LongZeroRunPastLengths, 15, "a long zero-run code (18) runs past HLIT + HDIST lengths")                 \
    X(inflate, CodeLengthSymbolAbove18, 16, "a code-length symbol above 18 (a guard: a 19-symbol tree yields none)")   \
    X(inflate, DistanceSymbolAbove29, 18, "a distance symbol of 30 or 31")                                             \
    X(inflate, BlockType3, 20, "block type 3")                                                                         \
    X(inflate, StoredLengthMismatch, 21, "a stored block's NLEN is not the one's complement of LEN")                   \
    X(inflate, StoredBytesPastEnd, 23, "a stored block's bytes run past the end of the data")                          \
    X(inflate, HeaderCheck, 24, "the zlib header check (CMF * 256 + FLG) is not a multiple of 31")                     \
    X(inflate, HeaderMethod, 25, "compression method other than 8, or window size field above 7")                      \
    X(inflate, PresetDictionary, 26, "the preset-dictionary flag is set")                                              \
    X(png, FileTooShort, 27, "the input is shorter than 29 bytes")                                                     \
    X(png, Signature, 28, "the first 8 bytes are not the PNG signature")                                               \
    X(png, FirstChunkNotHeader, 29, "the first chunk is not IHDR")                                                     \
    X(png, ChunkHeaderPastEnd, 30, "the input ends before the next chunk's length, type and one more byte (no IEND)")  \
    X(png, ColourType, 31, "colour type other than 0, 2, 3, 4, 6")                                                     \
    X(png, CompressionMethod, 32, "compression method not 0")                                                          \
    X(png, FilterMethod, 33, "filter method not 0")                                                                    \
    X(png, InterlaceMethod, 34, "interlace method above 1")                                                            \
    X(png, ChunkPastEnd, 35, "a chunk's type and data run past the end of the input")                                  \
    X(png, FilterType, 36, "a scanline's filter type is above 4")                                                      \
    X(png, BitDepth, 37, "bit depth not allowed for the colour type")                                                  \
    X(png, PaletteTooLarge, 38, "PLTE with more than 256 entries")                                                     \
    X(png, TransparencyBeyondPalette, 39, "palette tRNS with more entries than the palette has (or before PLTE)")      \
    X(png, GreyKeyLength, 40, "greyscale tRNS whose length is not 2")                                                  \
    X(png, TruecolourKeyLength, 41, "truecolour tRNS whose length is not 6")                                           \
    X(png, TransparencyWithAlpha, 42, "tRNS in an image with an alpha channel (colour type 4 or 6)")                   \
    X(png, PaletteIndex, 46, "8-bit palette index at or beyond the number of palette entries (or no PLTE)")            \
    X(png, SubBytePaletteIndex, 47, "1, 2 or 4-bit palette index at or beyond the number of entries (or no PLTE)")     \
    X(png, EmptyInput, 48, "empty input (size 0 or no data)")                                                          \
    X(inflate, DynamicHeaderPastEnd, 49,                                                                               \
      "a dynamic block's header or code-length lengths run past the end of the data")                                  \
    X(inflate, RepeatPastEnd, 50, "a repeat code (16, 17 or 18) finds its extra bits missing or cut short")            \
    X(inflate, MatchPastEnd, 51, "a match's length or distance extra bits are missing or cut short")                   \
    X(inflate, BlockHeaderPastEnd, 52, "a block header, or a stored block's LEN and NLEN, are missing or cut short")   \
    X(inflate, StreamTooShort, 53, "the zlib stream is shorter than 2 bytes (no IDAT data at all)")                    \
    X(inflate, OverSubscribed, 55, "a code tree cannot be built: over-subscribed lengths overflow its node table")     \
    X(png, ChunkLengthTooLarge, 63, "a chunk length above 2147483647")                                                 \
    X(inflate, NoEndOfBlockCode, 64, "a dynamic block gives the end-of-block symbol no code")                          \
    X(png, UnknownCriticalChunk, 69, "an unknown critical chunk (first type letter upper case), or a second IHDR")     \
    X(inflate, DistanceTooFar, 90, "a match reaches back past the first byte produced")                                \
    X(inflate, RepeatWithoutPrevious, 91, "a code-length repeat (16) as the very first length")                        \
    X(png, DataTooShort, 92, "the decompressed data holds fewer bytes than the image needs")                           \
    X(png, ImageTooLarge, 93,                                                                                          \
      "width * height * bits per pixel, or width * height * 4, does not fit in 32 bits, or the pixels pass the "       \
      "caller's budget")

// inflateErrorCodePastEnd = 10, ..., pngErrorImageTooLarge = 93. Functions return them as int, 0
// for success.
enum DecodeError : int {
// The stage word is pasted in front of each name, so the row (png, BitDepth, 37) becomes
// pngErrorBitDepth = 37. The enum is unscoped, so its enumerators land in the surrounding
// namespace, where the prefix tells the two stages apart, and they convert to int without a cast.
// The meaning is dropped here and used only by the table below. A repeated name within one stage
// fails to compile at this point, but a repeated number does not, since C++ lets two enumerators
// share a value.
#define ORBIDANE_DECODE_ERROR_ENUMERATOR(stage, name, number, meaning) stage##Error##name = number,
    // Hands the macro above to the list, which applies it once per row; the helper can be
    // undefined straight afterwards because the expansion is already done. Every row carries its
    // own number, so adding or removing one leaves the values of the others as they were. No row
    // uses 0, which keeps a test such as "if (int error = ...)" valid for all of them.
    ORBIDANE_DECODE_ERRORS(ORBIDANE_DECODE_ERROR_ENUMERATOR)
#undef ORBIDANE_DECODE_ERROR_ENUMERATOR
};

// The enumerators must be spelled exactly like the first argument of the list's rows, because the
// table below builds DecodeStage::stage from that same word. A row with a new stage therefore
// needs an enumerator here first. Being scoped, the enum keeps the short words inflate and png out
// of the surrounding namespace.
enum class DecodeStage { inflate, png };

// One row of the table below. It is filled by position from {stage, number, meaning}, so the order
// of the fields has to match that initializer. It has to stay a type that can be built at compile
// time, since the table is constexpr and is checked during compilation.
struct DecodeErrorInfo {
    // Cannot be worked out from a range of codes, because the stages interleave: 48 belongs to
    // png, 49 to 53 to inflate, 63 to png and 64 to inflate again.
    DecodeStage stage;
    // A plain int, like the decoder functions' results, so the two compare directly. The smallest
    // value in the table is 10, so a result of 0 matches no row.
    int code;
    // Points to a string literal, which lives as long as the program: nobody frees it, and a
    // caller may keep the pointer. A meaning split over several source lines is still one string,
    // as the compiler joins adjacent literals.
    const char* meaning;
};

// The list as data, in ascending numbers (for tests that go through every code).
inline constexpr DecodeErrorInfo decodeErrors[] = {
#define ORBIDANE_DECODE_ERROR_INFO(stage, name, number, meaning) {DecodeStage::stage, number, meaning},
    ORBIDANE_DECODE_ERRORS(ORBIDANE_DECODE_ERROR_INFO)
#undef ORBIDANE_DECODE_ERROR_INFO
};

// Runs the lambda during compilation, so a misplaced or repeated number stops the build and costs
// nothing at run time. It covers what the enum accepts silently. A new row has to go at its
// numeric place in the list, not at the end: a code 70 belongs between 69 and 90.
static_assert(
    [] {
        // Starts at 1 because each row is compared with the one before it; at 0, i - 1 would wrap
        // around to a huge index. The comparison rejects equal numbers as well as falling ones: 16
        // followed by 18 passes, while a second 18 after it gives 18 <= 18 and fails.
        for (size_t i = 1; i < std::size(decodeErrors); ++i)
            if (decodeErrors[i].code <= decodeErrors[i - 1].code)
                return false;
        // Reached when every neighbouring pair rises, which also rules out duplicates further
        // apart. Gaps are accepted, such as the one between 11 and 13, so the numbers need not be
        // consecutive, and a code cannot serve as an index into the table.
        return true;
    }(),
    "each code once, in ascending order");
