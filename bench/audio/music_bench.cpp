// Decoding a five-minute 192 kbit/s track (or the MP3 file given as the one argument, such as
// resources/m) into the PCM buffer, beside libmpg123's own fastest way to decode a whole file held
// in memory. Prints time (best and median of several runs), speed as a multiple of real time, and
// peak resident memory above the process's resting size.
#include <mpg123.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "audio/music.h"
#include "tests/audio/mp3_fixture.h"

namespace {

constexpr int syntheticSeconds = 300;
constexpr int runs = 7;

std::vector<unsigned char> makeTrack()
{
    // Inharmonic partials, different per channel, so the encoder has real work on both.
    const std::vector<std::vector<Tone>> tones = {
        {{110, 0.10}, {347, 0.08}, {563, 0.07}, {911, 0.06}, {1475, 0.05}, {2389, 0.04}, {6257, 0.02}},
        {{147, 0.10}, {431, 0.08}, {697, 0.07}, {1129, 0.06}, {1827, 0.05}, {2957, 0.04}, {7741, 0.02}},
    };
    return encodeMp3(synthesize(musicSampleRate, size_t{syntheticSeconds} * musicSampleRate, tones), musicSampleRate, 2,
                     192, true);
}

std::vector<unsigned char> readFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.is_open() || bytes.empty()) {
        std::fprintf(stderr, "bench_music: cannot read '%s'\n", path);
        std::exit(1);
    }
    return bytes;
}

// Seconds of music in the file, as the demo's decoder sizes its buffer.
double trackSeconds(const std::vector<unsigned char>& mp3)
{
    MusicTrack track;
    decodeMp3(track, mp3.data(), mp3.size());
    return track.duration;
}

void decodeIntoTrack(const std::vector<unsigned char>& mp3)
{
    MusicTrack track;
    decodeMp3(track, mp3.data(), mp3.size());  // the track frees its buffer as it goes
}

// libmpg123 at its fastest for a whole file in memory: fed in one piece, the length taken from the
// Info tag, the output read into one buffer of that size.
void decodeWithMpg123(const std::vector<unsigned char>& mp3)
{
    mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
    mpg123_format_none(decoder);
    mpg123_format(decoder, musicSampleRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    mpg123_open_feed(decoder);
    mpg123_feed(decoder, mp3.data(), mp3.size());
    long rate;
    int channels, encoding;
    mpg123_getformat(decoder, &rate, &channels, &encoding);
    const size_t bytes = static_cast<size_t>(mpg123_length(decoder)) * 4;
    auto* pcm = static_cast<unsigned char*>(std::calloc(bytes, 1));
    size_t done = 0, produced = 0;
    while (done < bytes && mpg123_read(decoder, pcm + done, bytes - done, &produced) != MPG123_ERR && produced > 0) {
        done += produced;
    }
    if (done != bytes)
        std::fprintf(stderr, "mpg123 decoded %zu of %zu bytes\n", done, bytes);
    std::free(pcm);
    mpg123_delete(decoder);
}

// Peak resident set of a child that runs the job once, in KiB (the child starts as a copy of us).
long childPeakKiB(const std::function<void()>& job)
{
    const pid_t pid = fork();
    if (pid == 0) {
        job();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss;
}

struct Path {
    const char* name;
    std::function<void()> run;
    std::vector<double> seconds;
    long peakKiB;  // above the resting size
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: bench_music [track.mp3]\n");
        return 2;
    }
    std::vector<unsigned char> mp3;
    if (argc == 2) {
        mp3 = readFile(argv[1]);
        std::printf("track: %s, %.1f MiB of MP3", argv[1], mp3.size() / 1048576.0);
    } else {
        const auto encodeStart = std::chrono::steady_clock::now();
        mp3 = makeTrack();
        const double encodeSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - encodeStart).count();
        std::printf("track: synthetic, 192 kbit/s, %.1f MiB of MP3 (made with libmp3lame in %.1f s)",
                    mp3.size() / 1048576.0, encodeSeconds);
    }
    const double seconds = trackSeconds(mp3);
    std::printf("; %.1f s, PCM buffer %.1f MiB (%.1f MB)\n", seconds, seconds * musicBytesPerSecond / 1048576.0,
                seconds * musicBytesPerSecond / 1e6);

    Path paths[] = {
        {"decodeMp3 (length, then 522-byte feed)", [&] { decodeIntoTrack(mp3); }, {}, 0},
        {"mpg123, whole file fed at once", [&] { decodeWithMpg123(mp3); }, {}, 0},
    };
    // Memory first, while this process is still fresh: the allocator keeps freed blocks around.
    const long restingKiB = childPeakKiB([] {});
    for (Path& path : paths)
        path.peakKiB = childPeakKiB(path.run) - restingKiB;
    for (int i = 0; i < runs; ++i) {
        for (Path& path : paths) {  // interleaved, so that drift in the machine's load hits both
            const auto start = std::chrono::steady_clock::now();
            path.run();
            path.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }

    std::printf("%-42s %9s %9s %12s %14s\n", "path", "best s", "median s", "x real time", "peak +MiB");
    for (Path& path : paths) {
        std::sort(path.seconds.begin(), path.seconds.end());
        const double best = path.seconds.front();
        std::printf("%-42s %9.3f %9.3f %12.0f %14.1f\n", path.name, best, path.seconds[runs / 2], seconds / best,
                    path.peakKiB / 1024.0);
    }
    return 0;
}
