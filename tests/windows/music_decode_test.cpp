// The soundtrack decoded as the Windows program decodes it: the Audio Compression Manager's
// MPEG Layer-3 codec fed in source blocks, into a buffer sized from the stream's frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "audio/music.h"

namespace {

TEST(SoundtrackThroughAcm, FillsItsWholeBufferWithSound)
{
    const char* path = std::getenv("ORBIDANE_MUSIC");
    ASSERT_NE(path, nullptr) << "ORBIDANE_MUSIC names the soundtrack";
    MusicTrack track;
    ASSERT_TRUE(loadMusic(track, path));
    ASSERT_GT(track.duration, 60.0);
    EXPECT_EQ(track.length, static_cast<int>(musicBytesPerSecond * track.duration));

    // Sound in every second of the buffer up to the soundtrack's two-second fade-out, and
    // something in its last tenth of a second: the codec's output (a frame of silence for the
    // Info frame and its start-up delay come first) covers the whole length.
    const int seconds = track.length / musicBytesPerSecond - 2;
    int silentSeconds = 0;
    for (int second = 0; second < seconds; ++second) {
        const unsigned char* start = track.pcm + static_cast<size_t>(second) * musicBytesPerSecond;
        int16_t loudest = 0;
        for (int i = 0; i < musicBytesPerSecond; i += 2) {
            int16_t sample;
            std::memcpy(&sample, start + i, sizeof sample);
            loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(sample)));
        }
        if (loudest < 64)
            ++silentSeconds;
    }
    EXPECT_EQ(silentSeconds, 0) << "of " << seconds;
    const unsigned char* end = track.pcm + track.length;
    EXPECT_TRUE(std::any_of(end - musicBytesPerSecond / 10, end, [](unsigned char b) { return b != 0; }))
        << "the last tenth of a second is silent";
}

}  // namespace
