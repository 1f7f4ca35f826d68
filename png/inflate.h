// Inflate: decodes a zlib stream (RFC 1950 header, RFC 1951 body) into the bytes it encodes.
#pragma once

#include <cstddef>
#include <vector>

#include "decode_errors.h"

// Decodes the zlib stream in[0..size) into out and returns 0, or the first error found: one of
// the inflateError codes of decode_errors.h. A field that starts inside the data but runs past its
// end fails with the code of the check that guards its start (the ...PastEnd codes); nothing past
// the input is ever read. The Adler-32 trailer and anything after the final block are not read.
//
// out: its initial size is taken as a capacity hint; decoding writes from index 0 and, on
// success, out holds exactly the decoded bytes. On failure its size and contents are unspecified.
int inflateZlib(std::vector<unsigned char>& out, const unsigned char* in, size_t size);
