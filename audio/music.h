// The soundtrack: one MP3 file decoded whole into 16-bit stereo 44.1 kHz PCM, then played once.
//
// The soundtrack's rule, the same on every platform: with the music on, a track that cannot be
// opened (missing, unreadable, a folder) ends the run once the scenes are loaded, with the box
// "MP3 file could not be loaded: 'resources/m'". A track that opens but gives no sound (not a
// regular file, no MP3 sound in it, or a decoding given up over its time budget) plays as
// silence, with one line on standard error naming the file. Of a longer file only the first
// musicMaxFileBytes are read.
#pragma once
#include <atomic>
#include <cstddef>

#include "platform/mp3_codec.h"

namespace platform {
struct AudioOutput;
}

// The one PCM format of the track, from decoding to the output device.
constexpr int musicSampleRate = mp3::pcmSampleRate;
constexpr int musicChannels = mp3::pcmChannels;
constexpr int musicBytesPerSampleFrame = mp3::pcmBytesPerSampleFrame;
constexpr int musicBytesPerSecond = musicSampleRate * musicBytesPerSampleFrame;
// No track is decoded past this many seconds, whatever its header claims; a run (RunEnd in
// scenes/timeline.h) never plays longer.
constexpr int musicMaxSeconds = 600;
constexpr int musicMaxLength = musicBytesPerSecond * musicMaxSeconds;
// Only this much of the file is read: 600 s at MP3's highest bit rate (320 kbit/s) is 24 MB, and
// the rest leaves room for tags (cover pictures) before the sound.
constexpr size_t musicMaxFileBytes = size_t{32} << 20;

// The decoding's time budget for a stream of `bytes`. Real MP3 decodes at 41 to 76 ns a byte on
// the development machine (the soundtrack: 0.9 s for 11.8 MB; bench_music: 0.29 to 0.36 s for
// 6.9 MiB); a stream may take 2 us a byte, 26 times the slowest of those, plus half a second for
// any stream however short (23.9 s for the soundtrack). A stream that costs more is not MP3 as
// encoders write it (the fuzzer found 522-byte ones that libmpg123 chewed on for 13 s): its
// decoding is given up.
constexpr double musicDecodeSecondsPerByte = 2e-6;
constexpr double musicDecodeAllowanceSeconds = 0.5;
inline double musicDecodeBudget(size_t bytes)
{
    return musicDecodeAllowanceSeconds + musicDecodeSecondsPerByte * static_cast<double>(bytes);
}
// The line that says so, naming the file.
void reportMusicGivenUp(const char* path, double budgetSeconds);

// How a decoding ended: with sound; with none (no MP3 frame decoded); given up over its time
// budget (the track silent); stopped from outside.
enum class MusicDecoded { Sound, NoSound, GivenUp, Stopped };

// The soundtrack, relative to the working directory.
constexpr const char* musicPath = "resources/m";

// The soundtrack of one run, owned by the run and handed to the functions below. It frees its
// buffer and closes its device when it goes, so a track made after it starts empty.
struct MusicTrack {
    platform::AudioOutput* output = nullptr;  // from startMusic to stopMusic; null when no device could be opened
    int length = 0;                           // PCM bytes: bytes per second × duration, truncated
    double duration = 0.0;                    // seconds, the decoder's length of the whole stream
    unsigned char* pcm = nullptr;             // zero-filled; whatever decoding does not reach stays silent
    MusicDecoded decoded = MusicDecoded::NoSound;

    MusicTrack() = default;
    MusicTrack(const MusicTrack&) = delete;
    MusicTrack& operator=(const MusicTrack&) = delete;
    ~MusicTrack();
};

// Reads the file (its first musicMaxFileBytes) and decodes it into the track, replacing what it
// held; false only when the platform's MP3 decoder could not be opened (an unreadable file
// decodes as silence; an Info tag's frame count that the bytes cannot hold is ignored). Once
// `stop` is set (from another thread), the decoding ends early and the rest of the track stays
// silent. Anything but sound is told on standard error, naming the file.
bool loadMusic(MusicTrack& track, const char* path, const std::atomic<bool>* stop = nullptr);
// Sizes the track's buffer from the stream's duration and decodes the bytes into it, replacing
// what it held; false only when the platform's MP3 decoder could not be opened. `stop` as for
// loadMusic; over its time budget (musicDecodeBudget) the decoding ends and the whole track is
// silent (GivenUp).
bool decodeMp3(MusicTrack& track, const unsigned char* bytes, size_t count, const std::atomic<bool>* stop = nullptr);

// Opens an output device and plays the buffer on it from demo time `from` (normally the start);
// it plays on its own from then on.
void startMusic(MusicTrack& track, double from = 0.0);
// Plays on from demo time `seconds` (silence past the track's end); the clock follows it.
void seekMusic(MusicTrack& track, double seconds);
// Holds the sound where it is, or lets it go on.
void pauseMusic(MusicTrack& track, bool paused);
// Stops the sound at once, closes the device and frees the buffer: the track is empty again.
void stopMusic(MusicTrack& track);
