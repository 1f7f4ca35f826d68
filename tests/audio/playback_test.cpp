// Playing the track through SDL's disk audio driver, which writes what the device plays to a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "audio/music.h"
#include "tests/audio/mp3_fixture.h"
#include "tests/support/scratch_path.h"

namespace {

using namespace std::chrono_literals;

size_t fileSize(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<size_t>(size);
}

std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What the device has written once it holds `part` (or after 10 s, without it).
std::vector<unsigned char> writtenOnceItHolds(const std::string& file, const std::vector<unsigned char>& part)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (true) {
        std::vector<unsigned char> written = readFile(file);
        if (std::search(written.begin(), written.end(), std::boyer_moore_horspool_searcher(part.begin(), part.end())) !=
                written.end() ||
            std::chrono::steady_clock::now() > deadline)
            return written;
        std::this_thread::sleep_for(20ms);
    }
}

// Whether this process still has the file open (for writing or not).
bool openHere(const std::string& file)
{
    const std::filesystem::path target = std::filesystem::canonical(file);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == target)
            return true;
    }
    return false;
}

void loadTestTrack(MusicTrack& track, size_t frames)
{
    const std::vector<std::vector<Tone>> tones{{{440, 0.4}, {1330, 0.1}}, {{660, 0.3}, {2010, 0.1}}};
    const std::vector<unsigned char> mp3 =
        encodeMp3(synthesize(musicSampleRate, frames, tones), musicSampleRate, 2, 192, true);
    ASSERT_TRUE(decodeMp3(track, mp3.data(), mp3.size()));
}

class Playback : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    void TearDown() override
    {
        stopMusic(track);
        std::remove(file.c_str());
        unsetenv("SDL_DISKAUDIODELAY");  // one test's pace must not reach the next
    }
    MusicTrack track;
    const std::string file = scratchPath(std::string("disk_audio_") +
                                         testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw");
};

TEST_F(Playback, DeviceReceivesTheWholeBuffer)
{
    setenv("SDL_DISKAUDIODELAY", "10", 1);  // about ten times real time
    loadTestTrack(track, 44109);            // a length that is no whole number of sample frames
    ASSERT_NE(track.length % 4, 0);
    const std::vector<unsigned char> frames(track.pcm, track.pcm + track.length / 4 * 4);

    startMusic(track);
    ASSERT_NE(track.output, nullptr);
    // The device plays silence until it is started, the track, then silence until it is closed.
    writtenOnceItHolds(file, frames);
    stopMusic(track);
    const std::vector<unsigned char> written = readFile(file);
    const auto start =
        std::search(written.begin(), written.end(), std::boyer_moore_horspool_searcher(frames.begin(), frames.end()));
    ASSERT_NE(start, written.end());
    const auto silent = [](unsigned char b) { return b == 0; };
    EXPECT_TRUE(std::all_of(written.begin(), start, silent));
    EXPECT_TRUE(std::all_of(start + static_cast<std::ptrdiff_t>(frames.size()), written.end(), silent));
}

TEST_F(Playback, StartingLaterPlaysFromThere)
{
    setenv("SDL_DISKAUDIODELAY", "10", 1);
    loadTestTrack(track, 3 * 44100);
    const size_t from = 44100 * 4;  // 1 s into the track
    const std::vector<unsigned char> rest(track.pcm + from, track.pcm + track.length);
    const std::vector<unsigned char> opening(track.pcm, track.pcm + 4096);

    startMusic(track, 1.0);
    ASSERT_NE(track.output, nullptr);
    writtenOnceItHolds(file, rest);
    stopMusic(track);
    const std::vector<unsigned char> written = readFile(file);
    const auto find = [&written](const std::vector<unsigned char>& part) {
        return std::search(written.begin(), written.end(),
                           std::boyer_moore_horspool_searcher(part.begin(), part.end()));
    };
    EXPECT_NE(find(rest), written.end());
    EXPECT_EQ(find(opening), written.end()) << "the first second was played";
}

// A run's music ends by stopMusic, or by its track going with the run (a run that ends before
// its presentation does). Either way the sound stops at once and the device lets go of the buffer
// before it is freed; the second run in the process then opens a device and plays its own track.
TEST_F(Playback, AnEndedTrackCutsTheSoundAndTheNextRunStartsClean)
{
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "stopMusic" : "the track goes");
        int length = 0;
        {
            MusicTrack run;
            loadTestTrack(run, 3 * 44100);  // the disk driver plays at real-time pace by default
            length = run.length;
            startMusic(run);
            ASSERT_NE(run.output, nullptr);
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            while (fileSize(file) == 0 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(10ms);
            if (stopped) {
                stopMusic(run);
                EXPECT_EQ(run.output, nullptr);
                EXPECT_EQ(run.pcm, nullptr);
                EXPECT_EQ(run.length, 0);
            }
        }
        const size_t atEnd = fileSize(file);
        EXPECT_GT(atEnd, 0u);
        EXPECT_LT(atEnd, static_cast<size_t>(length) / 2);
        EXPECT_FALSE(openHere(file)) << "the device still holds its output after the music ended";
        std::remove(file.c_str());
    }
}

TEST_F(Playback, NoDeviceMeansASilentRunAndNoMessage)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    loadTestTrack(track, 4410);
    testing::internal::CaptureStderr();
    startMusic(track);
    EXPECT_EQ(track.output, nullptr);
    stopMusic(track);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(track.pcm, nullptr);
}

}  // namespace
