// zlib as the reference compressor, in memory: the streams the inflate tests decode and the
// IDAT data of hand-made PNG files. Builds wherever zlib does, the Windows build included.
#pragma once

#include <vector>

using Bytes = std::vector<unsigned char>;

// A zlib stream from zlib's deflate (strategy: Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY,
// Z_RLE or Z_FIXED).
Bytes compressWithZlib(const Bytes& data, int level, int strategy);
