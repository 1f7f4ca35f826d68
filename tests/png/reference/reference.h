// The inflate and PNG decoders as they were before the table-driven rewrite: one bit at a time
// through the code tree, one byte at a time through the filters. Kept only as the tests' yardstick
// of identical results (bytes and error codes); never linked into the program. Its error codes are
// plain numbers, apart from the library's list, so that a number changed there shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace reference {

int inflateZlib(std::vector<unsigned char>& out, const unsigned char* in, size_t size);
int decodePngImage(std::vector<unsigned char>& pixels, uint32_t& width, uint32_t& height, const unsigned char* data,
                   size_t size, bool convertToRgba);

}  // namespace reference
