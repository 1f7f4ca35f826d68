// The soundtrack as the build wrote it: format, length and mastered levels, read
// back through libmpg123 as the demo reads it.
#include <gtest/gtest.h>
#include <mpg123.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/soundgen/composition.h"
#include "tools/soundgen/format.h"
#include "tools/soundgen/levels.h"
#include "tools/soundgen/mp3.h"

namespace soundgen {
namespace {

struct DecodedTrack {
    std::string error;  // empty when decoding worked
    mpg123_frameinfo2 info{};
    long rate = 0;
    int channels = 0;
    long encoderDelay = -1;  // from the Info tag; -1 when there is none
    std::vector<int16_t> pcm;
};

DecodedTrack decode(const char* path)
{
    DecodedTrack t;
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh) {
        t.error = std::string("mpg123_new: ") + mpg123_plain_strerror(err);
        return t;
    }
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    if (mpg123_open(mh, path) != MPG123_OK) {
        t.error = std::string("cannot open ") + path + ": " + mpg123_strerror(mh);
    } else {
        int encoding = 0;
        mpg123_getformat(mh, &t.rate, &t.channels, &encoding);
        std::vector<unsigned char> buffer(1 << 16);
        size_t got = 0;
        do {
            err = mpg123_read(mh, buffer.data(), buffer.size(), &got);
            const auto* s = reinterpret_cast<const int16_t*>(buffer.data());
            t.pcm.insert(t.pcm.end(), s, s + got / 2);
        } while (err == MPG123_OK || err == MPG123_NEW_FORMAT);
        if (err != MPG123_DONE)
            t.error = std::string("decoding failed: ") + mpg123_strerror(mh);
        mpg123_info2(mh, &t.info);
        double delay = -1.0;
        mpg123_getstate(mh, MPG123_ENC_DELAY, &t.encoderDelay, &delay);
        mpg123_close(mh);
    }
    mpg123_delete(mh);
    return t;
}

class TrackFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() { track_ = new DecodedTrack(decode(ORBIDANE_MUSIC_FILE)); }
    static void TearDownTestSuite() { delete track_; }
    void SetUp() override { ASSERT_EQ(track_->error, "") << ORBIDANE_MUSIC_FILE; }

    static Levels levelsBetween(double start, double end)
    {
        const size_t frames = track_->pcm.size() / 2;
        const size_t a = std::min(frames, static_cast<size_t>(start * kSampleRate));
        const size_t b = std::min(frames, static_cast<size_t>(end * kSampleRate));
        return measureLevels(track_->pcm.data() + 2 * a, b - a);
    }
    static const Section& section(const std::string& name)
    {
        for (const Section& s : soundtrack().sections) {
            if (s.name == name)
                return s;
        }
        throw std::invalid_argument("no section " + name);
    }

    static DecodedTrack* track_;
};

DecodedTrack* TrackFile::track_ = nullptr;

TEST_F(TrackFile, IsMpeg1LayerThreeStereoAtConstant192k)
{
    EXPECT_EQ(track_->info.version, MPG123_1_0);
    EXPECT_EQ(track_->info.layer, 3);
    EXPECT_EQ(track_->rate, 44100);
    EXPECT_EQ(track_->channels, 2);
    EXPECT_TRUE(track_->info.mode == MPG123_M_JOINT || track_->info.mode == MPG123_M_STEREO);
    EXPECT_EQ(track_->info.bitrate, kMp3Kbps);
    EXPECT_EQ(track_->info.vbr, MPG123_CBR);
    std::ifstream file(ORBIDANE_MUSIC_FILE, std::ios::binary);
    const std::string head(std::istreambuf_iterator<char>(file), {});
    EXPECT_NE(head.substr(0, 200).find("Info"), std::string::npos) << "no Info tag in the first frame";
    EXPECT_GE(track_->encoderDelay, 0) << "the decoder found no encoder delay in the tag";
}

// With the Info tag the decoder drops the encoder's delay and padding: exactly the
// rendered length comes back.
TEST_F(TrackFile, DecodesToThePiecesLength)
{
    EXPECT_EQ(track_->pcm.size() / 2, static_cast<size_t>(std::llround(soundtrack().length * kSampleRate)));
}

TEST_F(TrackFile, IsMastered)
{
    const Levels whole = levelsBetween(0.0, soundtrack().length);
    EXPECT_LE(whole.peakDb, -1.0);
    EXPECT_LT(std::fabs(whole.dcLeft), 1e-3);
    EXPECT_LT(std::fabs(whole.dcRight), 1e-3);
    for (const char* busy : {"tunnel", "blobs", "lattice", "rise", "rings"}) {
        const Section& s = section(busy);
        const double rms = levelsBetween(s.start, s.end).rmsDb;
        EXPECT_GE(rms, -16.0) << busy;
        EXPECT_LE(rms, -11.0) << busy;
    }
    // A quiet opening under the logo, and an ending that dies away to silence.
    EXPECT_LT(levelsBetween(0.0, 18.0).rmsDb, levelsBetween(18.0, 68.0).rmsDb - 8.0);
    EXPECT_LT(levelsBetween(soundtrack().length - 1.0, soundtrack().length).rmsDb, -60.0);
}

// The closing screen stays until 500 s: the music carries it, calmer than the climax, with no
// 10-second stretch near silence before its fade (the last 24 bars, from 445 s), still heard
// in the fade until 480 s.
TEST_F(TrackFile, CarriesTheClosingScreenToItsFade)
{
    const Section& closing = section("closing");
    const double fadeStart = closing.end - 24 * (closing.end - closing.start) / closing.bars;
    const double calm = levelsBetween(closing.start, closing.end).rmsDb;
    EXPECT_LT(calm, levelsBetween(section("rings").start, section("rings").end).rmsDb - 6.0);
    EXPECT_GT(calm, -28.0);
    for (double t = closing.start; t + 10.0 <= 480.0; t += 10.0) {
        const bool fading = t + 10.0 > fadeStart;
        EXPECT_GT(levelsBetween(t, t + 10.0).rmsDb, fading ? -40.0 : -32.0) << "from " << t << " s";
    }
}

}  // namespace
}  // namespace soundgen
