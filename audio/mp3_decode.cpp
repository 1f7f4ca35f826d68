// MP3 to PCM: the stream's duration sizes one zero-filled buffer, then the file is fed in fixed
// source blocks and each block's output lands at the write position. The platform's decoder
// (mp3_codec.h) does the decoding itself.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "audio/mp3_frames.h"
#include "audio/music.h"
#include "platform/mp3_codec.h"
#include "platform/platform.h"

MusicTrack musicTrack{};

namespace {

// Truncated like the product it is, and never longer than a run can play: a header that claims
// hours must not cost gigabytes.
int pcmLength(double duration)
{
    const double bytes = musicBytesPerSecond * duration;
    return bytes < musicMaxLength ? static_cast<int>(bytes) : musicMaxLength;
}

// Feeds whole source blocks from offset 0; a last block shorter than that is never fed. What no
// longer fits in the buffer is dropped.
void decodeBlocks(mp3::BlockDecoder* decoder, const unsigned char* bytes, size_t count, unsigned char* pcm,
                  size_t length, const std::atomic<bool>* stop)
{
    size_t written = 0;
    for (size_t offset = 0; offset + mp3::sourceBlockSize <= count && written < length;
         offset += mp3::sourceBlockSize) {
        if (stop && stop->load(std::memory_order_relaxed))
            return;
        written += mp3::decodeBlock(decoder, bytes + offset, pcm + written, length - written);
    }
}

}  // namespace

bool decodeMp3(const unsigned char* bytes, size_t count, const std::atomic<bool>* stop)
{
    std::free(musicTrack.pcm);  // a second load replaces the first track
    uint32_t claimed = 0;
    std::vector<unsigned char> mended;
    const std::vector<size_t> falseCounts = mp3::falseFrameCountFlags(bytes, count, claimed);
    if (!falseCounts.empty()) {
        std::fprintf(stderr,
                     "Music: the MP3 stream's Info tag claims %u frames, more than its %lu bytes can hold; its "
                     "frames are counted instead.\n",
                     claimed, static_cast<unsigned long>(count));
        mended.assign(bytes, bytes + count);
        for (const size_t flag : falseCounts)
            mended[flag] &= ~1u;
        bytes = mended.data();
    }
    musicTrack.duration = mp3::streamDuration(bytes, count);
    if (musicTrack.duration < 0.0)
        musicTrack.duration = mp3::scanStreamDuration(bytes, count);
    musicTrack.length = pcmLength(musicTrack.duration);
    musicTrack.pcm = static_cast<unsigned char*>(std::calloc(musicTrack.length > 0 ? musicTrack.length : 1, 1));
    if (!musicTrack.pcm) {
        std::fprintf(stderr, "Music: no memory for %d bytes of PCM; the demo runs without music.\n", musicTrack.length);
        musicTrack.length = 0;
    }

    mp3::BlockDecoder* decoder = mp3::openBlockDecoder();
    if (!decoder)
        return false;
    decodeBlocks(decoder, bytes, count, musicTrack.pcm, static_cast<size_t>(musicTrack.length), stop);
    mp3::closeBlockDecoder(decoder);
    return true;
}

bool loadMusic(const char* path, const std::atomic<bool>* stop)
{
    std::vector<unsigned char> bytes;
    // A directory, a FIFO or an unreadable file reads as empty and so plays as silence.
    if (!platform::readWholeFile(path, bytes))
        std::fprintf(stderr, "Music: cannot read '%s'; the demo runs without music.\n", path);
    return decodeMp3(bytes.data(), bytes.size(), stop);
}
