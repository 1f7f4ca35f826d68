/*
 * Compresses a buffer into one zlib stream with a single deflate call, and throws if zlib rejects
 * the settings or doesn't finish.
 */
#include "tests/png/oracle/zlib_oracle.h"

#include <zlib.h>

#include <stdexcept>

Bytes compressWithZlib(const Bytes& data, int level, int strategy)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, 15, 8, strategy) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // deflateBound is the worst case, so one Z_FINISH call has room enough; total_out then trims
    // the rest.
    Bytes out(deflateBound(&stream, data.size()));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = uInt(data.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate did not finish");
    return out;
}
