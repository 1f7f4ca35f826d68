// The soundtrack: one MP3 file decoded whole into 16-bit stereo 44.1 kHz PCM, then played once.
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
// The run ends after this many seconds (the last scene ends at 500 s): no more PCM than that is
// ever played.
constexpr int runLengthSeconds = 600;
constexpr int musicMaxLength = musicBytesPerSecond * runLengthSeconds;

// The soundtrack, relative to the working directory.
constexpr const char* musicPath = "resources/m";

struct MusicTrack {
    platform::AudioOutput* output;  // from startMusic to stopMusic; null when no device could be opened
    int length;                     // PCM bytes: bytes per second × duration, truncated
    double duration;                // seconds, the decoder's length of the whole stream
    unsigned char* pcm;             // zero-filled; whatever decoding does not reach stays silent
};

extern MusicTrack musicTrack;

// Reads the whole file and decodes it into musicTrack; false only when the platform's MP3
// decoder could not be opened (an unreadable file decodes as silence; an Info tag's frame count
// that the bytes cannot hold is ignored). Once `stop` is set (from another thread), the decoding
// ends early and the rest of the track stays silent.
bool loadMusic(const char* path, const std::atomic<bool>* stop = nullptr);
// Sizes musicTrack's buffer from the stream's duration and decodes the bytes into it; false only
// when the platform's MP3 decoder could not be opened. `stop` as for loadMusic.
bool decodeMp3(const unsigned char* bytes, size_t count, const std::atomic<bool>* stop = nullptr);

// Opens an output device and plays the buffer on it from demo time `from` (normally the start);
// it plays on its own from then on.
void startMusic(double from = 0.0);
// Plays on from demo time `seconds` (silence past the track's end); the clock follows it.
void seekMusic(double seconds);
// Holds the sound where it is, or lets it go on.
void pauseMusic(bool paused);
// Stops the sound at once, closes the device and frees the buffer.
void stopMusic();
