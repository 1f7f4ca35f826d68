// Inflate: decodes a zlib stream (RFC 1950 header, RFC 1951 body) into the bytes it encodes.
#pragma once

#include <cstddef>
#include <vector>

#include "png/decode_errors.h"

// Decodes the zlib stream in[0..size) into out and returns 0, or the first error found: one of
// the inflateError codes of decode_errors.h. A field that starts inside the data but runs past its
// end fails with the code of the check that guards its start (the ...PastEnd codes); nothing past
// the input is ever read. The Adler-32 trailer and anything after the final block are not read.
//
// out: its initial size is taken as a capacity hint; decoding writes from index 0 and, on
// success, out holds exactly the decoded bytes. On failure its size and contents are unspecified.
int inflateZlib(std::vector<unsigned char>& out, const unsigned char* in, size_t size);

// Takes the output of the streaming form piece by piece.
class InflateSink {
public:
    // data[0..size): the output not taken so far, in order. Returns how many of these bytes it takes
    // now; the others come again at the next call, with more after them. The last call, made once
    // the final block has ended, holds the end of the output.
    virtual size_t take(const unsigned char* data, size_t size) = 0;

protected:
    ~InflateSink() = default;
};

// The same decoding and codes, the output handed to `sink` as it is produced, through a window of
// a few hundred KiB (larger only while the sink leaves more untaken): for a caller that consumes
// the output as it comes, without room for all of it.
int inflateZlib(InflateSink& sink, const unsigned char* in, size_t size);
