// libmpg123 as the MP3 service: the length from the stream's LAME/Info tag or a scan of its
// frames, and a feed-mode decoder pinned to the track's PCM format.
#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/mp3_codec.h"

namespace mp3 {

struct BlockDecoder {
    mpg123_handle* handle;
};

namespace {

using Decoder = std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)>;

Decoder newDecoder(InfoTag infoTag)
{
    Decoder decoder(mpg123_new(nullptr, nullptr), &mpg123_delete);
    // Broken files are an expected case (they play as silence): keep libmpg123's own notes off stderr.
    if (decoder)
        mpg123_param(decoder.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Decoding gaplessly from a damaged tag, libmpg123 spent 25 s in one call on a 4150-byte stream.
    if (decoder && infoTag == InfoTag::Ignored)
        mpg123_param(decoder.get(), MPG123_ADD_FLAGS, MPG123_IGNORE_INFOFRAME, 0);
    return decoder;
}

// A seekable view of the file bytes, so that finding the length needs no copy of them.
struct MemoryReader {
    const unsigned char* bytes;
    size_t count;
    size_t position;
};

mpg123_ssize_t readMemory(void* handle, void* destination, size_t count)
{
    auto* reader = static_cast<MemoryReader*>(handle);
    const size_t n = std::min(count, reader->count - reader->position);
    if (n > 0)
        std::memcpy(destination, reader->bytes + reader->position, n);
    reader->position += n;
    return static_cast<mpg123_ssize_t>(n);
}

off_t seekMemory(void* handle, off_t offset, int whence)
{
    auto* reader = static_cast<MemoryReader*>(handle);
    const off_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<off_t>(reader->position)
                                            : static_cast<off_t>(reader->count);
    const off_t target = base + offset;
    if (target < 0 || target > static_cast<off_t>(reader->count))
        return -1;
    reader->position = static_cast<size_t>(target);
    return target;
}

// libmpg123 resamples and upmixes by itself once the output format is pinned, so a mono or
// 48 kHz file still plays at the right pitch and speed.
void reportConversion(long sampleRate, int channels)
{
    if (sampleRate == 0)
        return;
    if (sampleRate == pcmSampleRate && channels == pcmChannels)
        return;
    std::fprintf(stderr, "Music: the MP3 stream is %ld Hz %s; converting it to %d Hz stereo.\n", sampleRate,
                 channels == 1 ? "mono" : "stereo", pcmSampleRate);
}

}  // namespace

// The length the stream declares in its LAME/Info tag: the encoded sample count, without the
// encoder's delay and padding (libmpg123 decodes gaplessly by default). A stream without one is
// measured by walking all its frame headers.
double streamDuration(const unsigned char* bytes, size_t count, InfoTag infoTag)
{
    const Decoder decoder = newDecoder(infoTag);
    MemoryReader reader{bytes, count, 0};
    long sampleRate = 0;
    int channels = 0;
    int encoding = 0;
    long encoderDelay = -1;
    double unused = 0;
    if (!decoder || mpg123_replace_reader_handle(decoder.get(), readMemory, seekMemory, nullptr) != MPG123_OK ||
        mpg123_open_handle(decoder.get(), &reader) != MPG123_OK ||
        mpg123_getformat(decoder.get(), &sampleRate, &channels, &encoding) != MPG123_OK ||
        mpg123_getstate(decoder.get(), MPG123_ENC_DELAY, &encoderDelay, &unused) != MPG123_OK ||
        (encoderDelay < 0 && mpg123_scan(decoder.get()) != MPG123_OK)) {
        return 0.0;
    }
    reportConversion(sampleRate, channels);
    const off_t samples = mpg123_length(decoder.get());
    return samples > 0 ? static_cast<double>(samples) / sampleRate : 0.0;
}

BlockDecoder* openBlockDecoder(InfoTag infoTag)
{
    Decoder decoder = newDecoder(infoTag);
    if (!decoder || mpg123_format_none(decoder.get()) != MPG123_OK ||
        mpg123_format(decoder.get(), pcmSampleRate, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_open_feed(decoder.get()) != MPG123_OK) {
        return nullptr;
    }
    return new BlockDecoder{decoder.release()};
}

// The output goes straight to the caller's buffer.
size_t decodeBlock(BlockDecoder* decoder, const unsigned char* block, unsigned char* out, size_t room)
{
    if (mpg123_feed(decoder->handle, block, sourceBlockSize) != MPG123_OK)
        return 0;
    size_t written = 0;
    int status = MPG123_OK;
    do {
        size_t produced = 0;
        status = mpg123_read(decoder->handle, out + written, room - written, &produced);
        written += produced;
    } while (status == MPG123_NEW_FORMAT && written < room);
    return written;
}

void closeBlockDecoder(BlockDecoder* decoder)
{
    mpg123_delete(decoder->handle);
    delete decoder;
}

}  // namespace mp3
