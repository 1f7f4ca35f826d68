// The stream length from the MP3's own frames (the Windows build's source of the duration) agrees
// with libmpg123's, which sizes the buffer on Linux.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/mp3_frames.h"
#include "platform/mp3_codec.h"
#include "tests/audio/mp3_fixture.h"

namespace {

std::vector<unsigned char> toneMp3(int sampleRate, int channels, size_t frames, int kbps, bool infoTag)
{
    const std::vector<Tone> tone = {{440, 0.3}, {1250, 0.1}};
    return encodeMp3(synthesize(sampleRate, frames, std::vector<std::vector<Tone>>(channels, tone)), sampleRate,
                     channels, kbps, infoTag);
}

TEST(FrameScan, AgreesWithLibmpg123WithAndWithoutAnInfoTag)
{
    struct Case {
        int sampleRate, channels;
        size_t frames;
        int kbps;
    };
    const Case cases[] = {
        {44100, 2, 44100 * 3 + 17, 192},  // the soundtrack's format, not a whole number of frames
        {44100, 1, 30000, 128},
        {48000, 2, 48000, 160},
        {22050, 2, 22050 * 2, 64},  // MPEG-2: 576 samples per frame
    };
    for (const Case& c : cases) {
        for (bool infoTag : {true, false}) {
            SCOPED_TRACE(std::to_string(c.sampleRate) + " Hz, " + std::to_string(c.channels) + " channels, tag " +
                         std::to_string(infoTag));
            const auto mp3 = toneMp3(c.sampleRate, c.channels, c.frames, c.kbps, infoTag);
            const double expected = mp3::streamDuration(mp3.data(), mp3.size());
            ASSERT_GT(expected, 0.0);
            EXPECT_DOUBLE_EQ(mp3::scanStreamDuration(mp3.data(), mp3.size()), expected);
            if (infoTag) {  // gapless: exactly the encoded samples
                EXPECT_DOUBLE_EQ(expected, static_cast<double>(c.frames) / c.sampleRate);
            }
        }
    }
}

TEST(FrameScan, SkipsId3TagsAndStrayBytesAndIgnoresACutOffLastFrame)
{
    const auto bare = toneMp3(44100, 2, 44100, 128, false);
    const double whole = mp3::scanStreamDuration(bare.data(), bare.size());
    ASSERT_GT(whole, 0.0);

    // ID3v2 header with a syncsafe size of 300 bytes, whose body holds a false frame sync.
    std::vector<unsigned char> tagged = {'I', 'D', '3', 4, 0, 0, 0, 0, 2, 44};
    tagged.resize(tagged.size() + 300, 0);
    tagged[20] = 0xff;
    tagged[21] = 0xfb;
    tagged.insert(tagged.end(), bare.begin(), bare.end());
    EXPECT_DOUBLE_EQ(mp3::scanStreamDuration(tagged.data(), tagged.size()), whole);

    // ID3v1 at the end, whose title starts with the header of a 104-byte frame at the same rate.
    std::vector<unsigned char> titled = bare;
    titled.insert(titled.end(), {'T', 'A', 'G', 0xff, 0xfb, 0x10, 0x00});
    titled.resize(bare.size() + 128, 0);
    EXPECT_DOUBLE_EQ(mp3::scanStreamDuration(titled.data(), titled.size()), whole);

    std::vector<unsigned char> cut(bare.begin(), bare.end() - 100);
    EXPECT_DOUBLE_EQ(mp3::scanStreamDuration(cut.data(), cut.size()), whole - 1152.0 / 44100);

    const std::vector<unsigned char> noise(5000, 0x55);
    EXPECT_EQ(mp3::scanStreamDuration(noise.data(), noise.size()), 0.0);
    EXPECT_EQ(mp3::scanStreamDuration(nullptr, 0), 0.0);
}

// "TAG" 128 bytes before the end of a short stream, inside the ID3v2 tag ahead of its frames: text
// of that tag, not an ID3v1 tag (libmpg123 reads it so too).
TEST(FrameScan, TakesTagTextInsideAnId3v2TagAsThatTagsOwn)
{
    std::vector<unsigned char> stream = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 36};
    stream.resize(stream.size() + 36, 0);
    stream[14] = 'T';
    stream[15] = 'A';
    stream[16] = 'G';
    for (int frame = 0; frame < 2; ++frame) {  // MPEG-2.5 Layer III, 12 kHz, 8 kbit/s: 48 bytes
        const std::vector<unsigned char> header = {0xff, 0xe3, 0x14, 0x00};
        stream.insert(stream.end(), header.begin(), header.end());
        stream.resize(stream.size() + 44, 0);
    }
    ASSERT_EQ(stream.size(), 142u);
    const double expected = 2 * 576.0 / 12000;
    EXPECT_DOUBLE_EQ(mp3::scanStreamDuration(stream.data(), stream.size()), expected);
    EXPECT_DOUBLE_EQ(mp3::streamDuration(stream.data(), stream.size()), expected);
}

}  // namespace
