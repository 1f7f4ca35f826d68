// MP3 to PCM: the stream's duration sizes one zero-filled buffer, then the file is fed in fixed
// source blocks and each block's output lands at the write position. The platform's decoder
// (mp3_codec.h) does the decoding itself.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/mp3_frames.h"
#include "audio/music.h"
#include "platform/mp3_codec.h"
#include "platform/platform.h"

namespace {

// Truncated like the product it is, and never longer than a run can play: a header that claims
// hours must not cost gigabytes.
int pcmLength(double duration)
{
    const double bytes = musicBytesPerSecond * duration;
    return bytes < musicMaxLength ? static_cast<int>(bytes) : musicMaxLength;
}

// Feeds whole source blocks from offset 0; a last block shorter than that is never fed. What no
// longer fits in the buffer is dropped. Each block is a step: a stop or the time budget ends the
// decoding between two.
MusicDecoded decodeBlocks(mp3::BlockDecoder* decoder, const unsigned char* bytes, size_t count, unsigned char* pcm,
                          size_t length, const std::atomic<bool>* stop)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(musicDecodeBudget(count)));
    size_t written = 0;
    for (size_t offset = 0; offset + mp3::sourceBlockSize <= count && written < length;
         offset += mp3::sourceBlockSize) {
        if (stop && stop->load(std::memory_order_relaxed))
            return MusicDecoded::Stopped;
        if (Clock::now() > due) {
            std::memset(pcm, 0, written);
            return MusicDecoded::GivenUp;
        }
        written += mp3::decodeBlock(decoder, bytes + offset, pcm + written, length - written);
    }
    return written > 0 ? MusicDecoded::Sound : MusicDecoded::NoSound;
}

}  // namespace

bool decodeMp3(MusicTrack& track, const unsigned char* bytes, size_t count, const std::atomic<bool>* stop)
{
    std::free(track.pcm);  // a second load replaces the first track
    uint32_t claimed = 0;
    std::vector<unsigned char> mended;
    const std::vector<size_t> damaged = mp3::damagedInfoTags(bytes, count, claimed);
    if (claimed != 0) {
        std::fprintf(stderr,
                     "Music: the MP3 stream's Info tag claims %u frames, more than its %lu bytes can hold; its "
                     "frames are counted instead.\n",
                     claimed, static_cast<unsigned long>(count));
    } else if (!damaged.empty()) {
        std::fprintf(stderr, "Music: the MP3 stream's Info tag is damaged; its frames are counted instead.\n");
    }
    if (!damaged.empty()) {
        mended.assign(bytes, bytes + count);
        for (const size_t tag : damaged)
            mended[tag] = 0;  // no longer "Xing" or "Info": an ordinary frame
        bytes = mended.data();
    }
    const mp3::InfoTag infoTag = damaged.empty() ? mp3::InfoTag::Trusted : mp3::InfoTag::Ignored;
    track.duration = mp3::streamDuration(bytes, count, infoTag);
    if (track.duration < 0.0)
        track.duration = mp3::scanStreamDuration(bytes, count);
    track.length = pcmLength(track.duration);
    track.pcm = static_cast<unsigned char*>(std::calloc(track.length > 0 ? track.length : 1, 1));
    if (!track.pcm) {
        std::fprintf(stderr, "Music: no memory for %d bytes of PCM; the demo runs without music.\n", track.length);
        track.length = 0;
    }

    track.decoded = MusicDecoded::NoSound;
    mp3::BlockDecoder* decoder = mp3::openBlockDecoder(infoTag);
    if (!decoder)
        return false;
    track.decoded = decodeBlocks(decoder, bytes, count, track.pcm, static_cast<size_t>(track.length), stop);
    mp3::closeBlockDecoder(decoder);
    return true;
}

void reportMusicGivenUp(const char* path, double budgetSeconds)
{
    std::fprintf(stderr,
                 "Music: decoding '%s' took more than %.1f s, far longer than MP3 takes; given up, the demo runs "
                 "without music.\n",
                 path, budgetSeconds);
}

bool loadMusic(MusicTrack& track, const char* path, const std::atomic<bool>* stop)
{
    std::vector<unsigned char> bytes;
    // A directory, a FIFO or an unreadable file reads as empty and so plays as silence.
    const platform::FileRead read =
        platform::readWholeFile(path, musicMaxFileBytes, platform::OverLimit::ReadFirstPart, bytes);
    if (read != platform::FileRead::Read)
        std::fprintf(stderr, "Music: '%s' %s; the demo runs without music.\n", path, platform::fileReadFault(read));
    const bool opened = decodeMp3(track, bytes.data(), bytes.size(), stop);
    if (track.decoded == MusicDecoded::GivenUp)
        reportMusicGivenUp(path, musicDecodeBudget(bytes.size()));
    else if (track.decoded == MusicDecoded::NoSound && read == platform::FileRead::Read)
        std::fprintf(stderr, "Music: '%s' holds no MP3 sound that decodes; the demo runs without music.\n", path);
    return opened;
}
