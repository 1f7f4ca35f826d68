// MP3 to PCM with libmpg123: the duration sizes one zero-filled buffer, then the file is fed in
// fixed source blocks and each block's output lands at the write position.
#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "music.h"
#include "platform.h"

MusicTrack musicTrack{};

namespace {

constexpr size_t sourceBlockSize = 522;

using Decoder = std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)>;

Decoder newDecoder() {
    Decoder decoder(mpg123_new(nullptr, nullptr), &mpg123_delete);
    // Broken files are an expected case (they play as silence): keep libmpg123's own notes off stderr.
    if (decoder) mpg123_param(decoder.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    return decoder;
}

// A seekable view of the file bytes, so that finding the length needs no copy of them.
struct MemoryReader {
    const unsigned char* bytes;
    size_t count;
    size_t position;
};

mpg123_ssize_t readMemory(void* handle, void* destination, size_t count) {
    auto* reader = static_cast<MemoryReader*>(handle);
    const size_t n = std::min(count, reader->count - reader->position);
    if (n > 0) std::memcpy(destination, reader->bytes + reader->position, n);
    reader->position += n;
    return static_cast<mpg123_ssize_t>(n);
}

off_t seekMemory(void* handle, off_t offset, int whence) {
    auto* reader = static_cast<MemoryReader*>(handle);
    const off_t base = whence == SEEK_SET ? 0
                     : whence == SEEK_CUR ? static_cast<off_t>(reader->position)
                                          : static_cast<off_t>(reader->count);
    const off_t target = base + offset;
    if (target < 0 || target > static_cast<off_t>(reader->count)) return -1;
    reader->position = static_cast<size_t>(target);
    return target;
}

struct StreamFormat {
    double duration;  // seconds; 0 when no frame could be found
    long sampleRate;
    int channels;
};

// The length the stream declares in its LAME/Info tag: the encoded sample count, without the
// encoder's delay and padding (libmpg123 decodes gaplessly by default). A stream without one is
// measured by walking all its frame headers.
StreamFormat probeStream(const unsigned char* bytes, size_t count) {
    const Decoder decoder = newDecoder();
    MemoryReader reader{bytes, count, 0};
    StreamFormat format{0.0, 0, 0};
    int encoding = 0;
    long encoderDelay = -1;
    double unused = 0;
    if (!decoder ||
        mpg123_replace_reader_handle(decoder.get(), readMemory, seekMemory, nullptr) != MPG123_OK ||
        mpg123_open_handle(decoder.get(), &reader) != MPG123_OK ||
        mpg123_getformat(decoder.get(), &format.sampleRate, &format.channels, &encoding) != MPG123_OK ||
        mpg123_getstate(decoder.get(), MPG123_ENC_DELAY, &encoderDelay, &unused) != MPG123_OK ||
        (encoderDelay < 0 && mpg123_scan(decoder.get()) != MPG123_OK)) {
        return StreamFormat{0.0, 0, 0};
    }
    const off_t samples = mpg123_length(decoder.get());
    if (samples > 0) format.duration = static_cast<double>(samples) / format.sampleRate;
    return format;
}

// Truncated like the product it is, and never longer than a run can play: a header that claims
// hours must not cost gigabytes.
int pcmLength(double duration) {
    const double bytes = musicBytesPerSecond * duration;
    return bytes < musicMaxLength ? static_cast<int>(bytes) : musicMaxLength;
}

// libmpg123 resamples and upmixes by itself once the output format is pinned, so a mono or
// 48 kHz file still plays at the right pitch and speed.
void reportConversion(const StreamFormat& format) {
    if (format.sampleRate == 0) return;
    if (format.sampleRate == musicSampleRate && format.channels == musicChannels) return;
    std::fprintf(stderr, "Music: the MP3 stream is %ld Hz %s; converting it to %d Hz stereo.\n",
                 format.sampleRate, format.channels == 1 ? "mono" : "stereo", musicSampleRate);
}

Decoder openFeedDecoder() {
    Decoder decoder = newDecoder();
    if (!decoder ||
        mpg123_format_none(decoder.get()) != MPG123_OK ||
        mpg123_format(decoder.get(), musicSampleRate, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_open_feed(decoder.get()) != MPG123_OK) {
        return Decoder(nullptr, &mpg123_delete);
    }
    return decoder;
}

// Feeds whole source blocks from offset 0; a last block shorter than that is never fed. Output
// goes straight to the write position; what no longer fits in the buffer is dropped.
void decodeBlocks(mpg123_handle* decoder, const unsigned char* bytes, size_t count,
                  unsigned char* pcm, size_t length) {
    size_t written = 0;
    for (size_t offset = 0; offset + sourceBlockSize <= count && written < length;
         offset += sourceBlockSize) {
        if (mpg123_feed(decoder, bytes + offset, sourceBlockSize) != MPG123_OK) return;
        int status = MPG123_OK;
        do {
            size_t produced = 0;
            status = mpg123_read(decoder, pcm + written, length - written, &produced);
            written += produced;
        } while (status == MPG123_NEW_FORMAT && written < length);
    }
}

}  // namespace

MusicResult decodeMp3(const unsigned char* bytes, size_t count) {
    std::free(musicTrack.pcm);  // a second load replaces the first track
    const StreamFormat format = probeStream(bytes, count);
    reportConversion(format);

    musicTrack.duration = format.duration;
    musicTrack.length = pcmLength(format.duration);
    musicTrack.pcm = static_cast<unsigned char*>(std::calloc(musicTrack.length > 0 ? musicTrack.length : 1, 1));
    if (!musicTrack.pcm) {
        std::fprintf(stderr, "Music: no memory for %d bytes of PCM; the demo runs without music.\n",
                     musicTrack.length);
        musicTrack.length = 0;
    }

    const Decoder decoder = openFeedDecoder();
    if (!decoder) return musicDecoderFailed;
    decodeBlocks(decoder.get(), bytes, count, musicTrack.pcm, static_cast<size_t>(musicTrack.length));
    return musicOk;
}

MusicResult loadMusic(const char* path) {
    std::vector<unsigned char> bytes;
    // A directory, a FIFO or an unreadable file reads as empty and so plays as silence.
    if (!platform::readWholeFile(path, bytes))
        std::fprintf(stderr, "Music: cannot read '%s'; the demo runs without music.\n", path);
    return decodeMp3(bytes.data(), bytes.size());
}
