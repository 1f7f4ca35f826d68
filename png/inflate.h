// Inflate: decodes a zlib stream (RFC 1950 header, RFC 1951 body) into the bytes it encodes.
#pragma once

#include <cstddef>
#include <vector>

// Codes this decoder adds to the numbering it shares with the PNG decoder; nothing else uses them.
constexpr int inflateErrorDistanceTooFar = 90;         // a match reaches back past the first byte produced
constexpr int inflateErrorRepeatWithoutPrevious = 91;  // code-length repeat (16) as the very first length

// Decodes the zlib stream in[0..size) into out and returns 0, or the first error found:
//   10  the next bit of a Huffman code lies at or beyond the end of the data
//   11  a bit sequence leads to a node outside the code tree (an empty slot was reached)
//   13  a repeat-previous-length code (16) runs past HLIT + HDIST lengths
//   14  a short zero-run code (17) runs past HLIT + HDIST lengths
//   15  a long zero-run code (18) runs past HLIT + HDIST lengths
//   16  a code-length symbol above 18 (a guard: a 19-symbol tree cannot yield one)
//   18  a distance symbol of 30 or 31
//   20  block type 3
//   21  a stored block's NLEN is not the one's complement of LEN
//   23  a stored block's bytes run past the end of the data
//   24  the zlib header check (CMF * 256 + FLG) is not a multiple of 31
//   25  compression method other than 8, or window size field above 7
//   26  the preset-dictionary flag is set
//   49  a dynamic block's header starts in the last two data bytes or beyond, or its
//       code-length lengths run past the end of the data
//   50  a repeat code (16, 17 or 18) finds its extra bits missing or cut short
//   51  a match's length or distance extra bits are missing or cut short
//   52  a block header, or a stored block's LEN and NLEN, are missing or cut short
//   53  the stream is shorter than 2 bytes
//   55  a code tree cannot be built: over-subscribed lengths overflow its node table
//   64  a dynamic block gives the end-of-block symbol no code
//   90  inflateErrorDistanceTooFar
//   91  inflateErrorRepeatWithoutPrevious
// A field that starts inside the data but runs past its end fails with the code of the check
// that guards its start (49, 50, 51, 52; 10 for the bits of a Huffman code); nothing past the
// input is ever read. The Adler-32 trailer and anything after the final block are not read.
//
// out: its initial size is taken as a capacity hint; decoding writes from index 0 and, on
// success, out holds exactly the decoded bytes. On failure its size and contents are unspecified.
int inflateZlib(std::vector<unsigned char>& out, const unsigned char* in, size_t size);
