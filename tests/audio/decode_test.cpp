// Decoding MP3 files made here from known signals into the track's one PCM buffer.
#include <gtest/gtest.h>
#include <mpg123.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "audio/music.h"
#include "tests/audio/mp3_fixture.h"
#include "tests/support/scratch_path.h"

namespace {

// Inharmonic partials, different in each channel: a shift by one sample or swapped channels
// ruins the match.
const std::vector<std::vector<Tone>> richStereo = {
    {{220, 0.12}, {347, 0.10}, {563, 0.08}, {911, 0.07}, {1475, 0.06}, {2389, 0.05}, {3865, 0.04}},
    {{180, 0.12}, {431, 0.10}, {697, 0.08}, {1129, 0.07}, {1827, 0.06}, {2957, 0.05}, {4783, 0.04}},
};

std::vector<unsigned char> richMp3(size_t frames)
{
    return encodeMp3(synthesize(musicSampleRate, frames, richStereo), musicSampleRate, 2, 192, true);
}

std::vector<unsigned char> trackBytes(const MusicTrack& track)
{
    return std::vector<unsigned char>(track.pcm, track.pcm + track.length);
}

int16_t sampleAt(const std::vector<unsigned char>& pcm, size_t frame, int channel)
{
    int16_t value;
    std::memcpy(&value, pcm.data() + 4 * frame + 2 * channel, sizeof value);
    return value;
}

// Everything libmpg123 makes of the bytes when fed in one piece, in the track's output format.
std::vector<unsigned char> decodeInOnePiece(const unsigned char* bytes, size_t count)
{
    mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(decoder);
    mpg123_format(decoder, musicSampleRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    mpg123_open_feed(decoder);
    mpg123_feed(decoder, bytes, count);
    std::vector<unsigned char> out;
    unsigned char chunk[16384];
    size_t produced = 0;
    int status;
    do {
        status = mpg123_read(decoder, chunk, sizeof chunk, &produced);
        out.insert(out.end(), chunk, chunk + produced);
    } while (status == MPG123_OK || status == MPG123_NEW_FORMAT);
    mpg123_delete(decoder);
    return out;
}

struct Match {
    double snrDb;       // source power over the power of the difference
    double levelRatio;  // RMS of the decoded channel over RMS of the source channel
};

Match compareChannel(const std::vector<int16_t>& source, const std::vector<unsigned char>& pcm, size_t frames,
                     int channel)
{
    double signal = 0, error = 0, decoded = 0;
    for (size_t i = 0; i < frames; ++i) {
        const double s = source[2 * i + channel];
        const double d = sampleAt(pcm, i, channel);
        signal += s * s;
        decoded += d * d;
        error += (d - s) * (d - s);
    }
    return {10.0 * std::log10(signal / error), std::sqrt(decoded / signal)};
}

class DecodeMp3 : public ::testing::Test {
protected:
    MusicTrack track;
};

TEST_F(DecodeMp3, BufferHoldsTheSourceAlignedAndAtItsLevel)
{
    const size_t frames = 66150;  // 1.5 s
    const std::vector<int16_t> source = synthesize(musicSampleRate, frames, richStereo);
    const std::vector<unsigned char> mp3 = encodeMp3(source, musicSampleRate, 2, 192, true);

    ASSERT_TRUE(decodeMp3(track, mp3.data(), mp3.size()));
    EXPECT_DOUBLE_EQ(track.duration, 1.5);
    ASSERT_EQ(track.length, 264600);
    const std::vector<unsigned char> pcm = trackBytes(track);
    for (int channel = 0; channel < 2; ++channel) {
        SCOPED_TRACE(channel);
        const Match match = compareChannel(source, pcm, frames, channel);
        EXPECT_GT(match.snrDb, 20.0);
        EXPECT_NEAR(match.levelRatio, 1.0, 0.05);
    }
}

TEST_F(DecodeMp3, StreamLongerThanItsDurationFillsTheBufferExactly)
{
    // 176400 × (44109 / 44100) comes out just under 4 × 44109 in double precision, so the last
    // sample frame only partly fits; bare frames appended after the tagged stream are excess too.
    const size_t frames = 44109;
    const std::vector<unsigned char> tagged = richMp3(frames);
    std::vector<unsigned char> longer = tagged;
    const std::vector<unsigned char> extra =
        encodeMp3(synthesize(musicSampleRate, 22050, richStereo), musicSampleRate, 2, 192, false);
    longer.insert(longer.end(), extra.begin(), extra.end());
    const std::vector<unsigned char> everything = decodeInOnePiece(longer.data(), longer.size());

    ASSERT_TRUE(decodeMp3(track, longer.data(), longer.size()));
    EXPECT_DOUBLE_EQ(track.duration, frames / 44100.0);
    ASSERT_EQ(track.length, 4 * 44109 - 1);
    ASSERT_GT(everything.size(), static_cast<size_t>(track.length));
    const std::vector<unsigned char> expected(everything.begin(), everything.begin() + track.length);
    EXPECT_EQ(trackBytes(track), expected);
}

TEST_F(DecodeMp3, AStopAskedForLeavesTheTrackSizedAndSilent)
{
    // A run that turned the music off stops the decoding; the track keeps its length, unplayed.
    const std::vector<unsigned char> mp3 = richMp3(66150);
    const std::atomic<bool> stop{true};
    ASSERT_TRUE(decodeMp3(track, mp3.data(), mp3.size(), &stop));
    EXPECT_DOUBLE_EQ(track.duration, 1.5);
    EXPECT_EQ(trackBytes(track), std::vector<unsigned char>(264600, 0));
}

TEST_F(DecodeMp3, LastPartialSourceBlockIsNotDecoded)
{
    const std::vector<unsigned char> mp3 = richMp3(66150);
    const size_t fed = mp3.size() - mp3.size() % 522;
    ASSERT_NE(fed, mp3.size()) << "the fixture must end in a partial block";
    const std::vector<unsigned char> all = decodeInOnePiece(mp3.data(), mp3.size());
    std::vector<unsigned char> expected = decodeInOnePiece(mp3.data(), fed);

    ASSERT_TRUE(decodeMp3(track, mp3.data(), mp3.size()));
    ASSERT_LT(expected.size(), static_cast<size_t>(track.length));
    ASSERT_GT(all.size(), expected.size()) << "the partial block must hold sound for the test to show anything";
    expected.resize(track.length, 0);  // the rest of the buffer stays silent
    EXPECT_EQ(trackBytes(track), expected);
}

// Zero crossings of one channel over frames [from, to), as a frequency in Hz at the output rate.
double measuredHz(const std::vector<unsigned char>& pcm, int channel, size_t from, size_t to)
{
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) {
        crossings += (sampleAt(pcm, i - 1, channel) < 0) != (sampleAt(pcm, i, channel) < 0);
    }
    return crossings / 2.0 * musicSampleRate / (to - from);
}

double rms(const std::vector<unsigned char>& pcm, int channel, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += std::pow(sampleAt(pcm, i, channel) / 32767.0, 2);
    return std::sqrt(sum / (to - from));
}

TEST_F(DecodeMp3, OtherRatesAndMonoAreConvertedAndSaidSo)
{
    struct Case {
        int sampleRate;
        int channels;
        bool converted;
    };
    const Tone left{1000, 0.5}, right{1500, 0.25};
    for (const Case c : {Case{44100, 2, false}, Case{48000, 2, true}, Case{44100, 1, true}, Case{32000, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.sampleRate) + " Hz, " + std::to_string(c.channels) + " channel(s)");
        std::vector<std::vector<Tone>> tones{{left}};
        if (c.channels == 2)
            tones.push_back({right});
        const std::vector<unsigned char> mp3 =
            encodeMp3(synthesize(c.sampleRate, c.sampleRate, tones), c.sampleRate, c.channels, 128, true);

        testing::internal::CaptureStderr();
        ASSERT_TRUE(decodeMp3(track, mp3.data(), mp3.size()));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("converting it to 44100 Hz stereo") != std::string::npos, c.converted) << said;

        EXPECT_DOUBLE_EQ(track.duration, 1.0);
        ASSERT_EQ(track.length, 176400);
        const std::vector<unsigned char> pcm = trackBytes(track);
        const size_t from = 4410, to = 39690;  // away from the edges
        EXPECT_NEAR(measuredHz(pcm, 0, from, to), left.hz, left.hz * 0.01);
        EXPECT_NEAR(rms(pcm, 0, from, to), left.amplitude / std::sqrt(2.0), 0.03);
        if (c.channels == 2) {
            EXPECT_NEAR(measuredHz(pcm, 1, from, to), right.hz, right.hz * 0.01);
            EXPECT_NEAR(rms(pcm, 1, from, to), right.amplitude / std::sqrt(2.0), 0.02);
        } else {
            for (size_t i = 0; i < pcm.size() / 4; ++i)
                ASSERT_EQ(sampleAt(pcm, i, 0), sampleAt(pcm, i, 1)) << i;
        }
    }
}

TEST_F(DecodeMp3, BrokenInputGivesSilenceWithoutCrashing)
{
    const std::vector<unsigned char> good = richMp3(88200);
    std::vector<unsigned char> noise(20000);
    unsigned state = 12345;
    for (unsigned char& b : noise)
        b = static_cast<unsigned char>((state = state * 1103515245u + 12345u) >> 24);
    const std::string text(3000, 'x');
    const auto silence = [](unsigned char b) { return b == 0; };

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool anySound;  // part of a real stream survives
        double duration;
    };
    const Case cases[] = {
        {"empty", {}, false, 0.0},
        {"text", {text.begin(), text.end()}, false, 0.0},
        {"noise", noise, false, 0.0},
        {"shorter than one block", {good.begin(), good.begin() + 300}, false, 0.0},
        {"first half of a file", {good.begin(), good.begin() + good.size() / 2}, true, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(decodeMp3(track, c.bytes.data(), c.bytes.size()));
        ASSERT_GE(track.length, 0);
        EXPECT_DOUBLE_EQ(track.duration, c.duration);  // as declared, however much is there
        const std::vector<unsigned char> pcm = trackBytes(track);
        EXPECT_EQ(std::all_of(pcm.begin(), pcm.end(), silence), !c.anySound);
        if (c.anySound) {
            EXPECT_TRUE(std::all_of(pcm.begin() + pcm.size() * 3 / 4, pcm.end(), silence)) << "the missing part";
        }
    }
}

// The LAME/Info tag's frame count, big-endian after "Info"/"Xing" and its flags.
void declareFrames(std::vector<unsigned char>& mp3, uint32_t frames)
{
    for (size_t i = 0; i + 12 <= mp3.size(); ++i) {
        if (std::memcmp(&mp3[i], "Info", 4) == 0 || std::memcmp(&mp3[i], "Xing", 4) == 0) {
            ASSERT_TRUE(mp3[i + 7] & 1) << "the tag has no frame count";
            for (int b = 0; b < 4; ++b)
                mp3[i + 8 + b] = static_cast<unsigned char>(frames >> (24 - 8 * b));
            return;
        }
    }
    FAIL() << "no Info tag";
}

TEST_F(DecodeMp3, AHeaderClaimingHoursCostsNoMoreThanARunCanPlay)
{
    // 783 s in 30000 frames, and bytes enough to hold them at the smallest frame size (104 bytes
    // at 44.1 kHz): a claim that could be true.
    std::vector<unsigned char> mp3 = richMp3(44100);
    declareFrames(mp3, 30000);
    mp3.resize(30000 * 104);
    ASSERT_TRUE(decodeMp3(track, mp3.data(), mp3.size()));
    EXPECT_GT(track.duration, 600.0);
    EXPECT_EQ(track.length, musicBytesPerSecond * 600);
    // What the stream really holds still plays from the start.
    const std::vector<unsigned char> pcm = trackBytes(track);
    EXPECT_TRUE(std::any_of(pcm.begin(), pcm.begin() + musicBytesPerSecond, [](unsigned char b) { return b != 0; }));
}

TEST_F(DecodeMp3, AFrameCountTheBytesCannotHoldIsIgnoredAndTheFramesPlay)
{
    // As the fuzzer found it: 1.33 billion frames claimed by one second of sound. Trusted, it cost
    // a minute of libmpg123 walking the claimed frames wherever the rate is converted.
    // Behind a stray header (of no frame that follows), the tag is looked for all the same.
    const std::vector<unsigned char> strayHeader = {0xff, 0xfb, 0x90, 0x00, 0, 0, 0, 0};
    const std::pair<int, bool> cases[] = {{44100, false}, {44100, true},  {32000, false},
                                          {32000, true},  {22050, false}, {22050, true}};
    for (const auto& [rate, stray] : cases) {
        SCOPED_TRACE(std::to_string(rate) + " Hz" + (stray ? " behind a stray header" : ""));
        std::vector<unsigned char> mp3 =
            encodeMp3(synthesize(rate, rate, {{{1000, 0.5}}, {{1500, 0.25}}}), rate, 2, 64, true);
        declareFrames(mp3, 0x4f6d0000);
        if (stray)
            mp3.insert(mp3.begin(), strayHeader.begin(), strayHeader.end());
        testing::internal::CaptureStderr();
        ASSERT_TRUE(decodeMp3(track, mp3.data(), mp3.size()));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Info tag claims 1332543488 frames, more than its " +
                                                              std::to_string(mp3.size()) + " bytes can hold"),
                  std::string::npos);
        EXPECT_NEAR(track.duration, 1.0, 0.1);  // the frames' own length
        const std::vector<unsigned char> pcm = trackBytes(track);
        EXPECT_GT(rms(pcm, 0, 4410, 39690), 0.3);
    }
}

TEST(LoadMusic, DecodesTheWholeFileAndSurvivesAMissingOne)
{
    MusicTrack track;
    const std::vector<unsigned char> mp3 = richMp3(44100);
    const std::string path = scratchPath("music_test.mp3");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(mp3.data()), mp3.size());

    ASSERT_TRUE(decodeMp3(track, mp3.data(), mp3.size()));
    const std::vector<unsigned char> fromBytes = trackBytes(track);
    ASSERT_TRUE(loadMusic(track, path.c_str()));
    EXPECT_DOUBLE_EQ(track.duration, 1.0);
    EXPECT_EQ(trackBytes(track), fromBytes);
    std::remove(path.c_str());

    // Whatever is not a readable file plays as silence, like an empty one, and never blocks.
    const std::string fifo = scratchPath("music_fifo");
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& unreadable : {std::string("no/such/music"), testing::TempDir(), fifo}) {
        SCOPED_TRACE(unreadable);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(loadMusic(track, unreadable.c_str()));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("'" + unreadable + "'"), std::string::npos);
        EXPECT_EQ(track.length, 0);
    }
    std::remove(fifo.c_str());
}

}  // namespace
