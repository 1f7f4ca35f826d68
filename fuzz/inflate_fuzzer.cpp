// Any input: no crash, no undefined behaviour, the same error code and bytes as the former
// bit-by-bit decoder (with no size hint, with a generous one, and streamed), and whatever zlib
// decodes completely we decode to the same bytes (zlib is stricter, so the converse does not hold).
#include "png/inflate.h"
#include "tests/png/reference/reference.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

bool headerAccepted(const uint8_t* data, size_t size)
{
    return size >= 2 && (data[0] * 256 + data[1]) % 31 == 0 && (data[0] & 15) == 8 && (data[0] >> 4) <= 7 &&
           !(data[1] & 32);
}

// The raw deflate body after the two header bytes; the trailer is not checked, as by us.
bool inflateWithZlib(const uint8_t* body, size_t size, std::vector<unsigned char>& out)
{
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(body);
    stream.avail_in = uInt(size);
    int result = Z_OK;
    unsigned char chunk[65536];
    while (result == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END;
}

// Takes all, half or none of what it is offered, by turns, and keeps it; on success the output is
// what it took and what it was offered last beyond that.
class TakingSink final : public InflateSink {
public:
    size_t take(const unsigned char* data, size_t size) override
    {
        const size_t count = calls_ % 3 == 0 ? size : calls_ % 3 == 1 ? size / 2 : 0;
        ++calls_;
        taken_.insert(taken_.end(), data, data + count);
        rest_.assign(data + count, data + size);
        return count;
    }
    std::vector<unsigned char> output() const
    {
        std::vector<unsigned char> all = taken_;
        all.insert(all.end(), rest_.begin(), rest_.end());
        return all;
    }

private:
    unsigned calls_ = 0;
    std::vector<unsigned char> taken_;
    std::vector<unsigned char> rest_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> expected;
    const int expectedResult = reference::inflateZlib(expected, data, size);
    // The hint only changes how the output grows, never the outcome.
    for (size_t hint : {size_t(0), 3 * size}) {
        std::vector<unsigned char> out(hint);
        const int result = inflateZlib(out, data, size);
        if (result != expectedResult || (result == 0 && out != expected))
            std::abort();
    }

    TakingSink sink;
    const int streamedResult = inflateZlib(sink, data, size);
    if (streamedResult != expectedResult || (streamedResult == 0 && sink.output() != expected))
        std::abort();

    std::vector<unsigned char> fromZlib;
    if (headerAccepted(data, size) && inflateWithZlib(data + 2, size - 2, fromZlib) &&
        (expectedResult != 0 || expected != fromZlib))
        std::abort();
    return 0;
}
