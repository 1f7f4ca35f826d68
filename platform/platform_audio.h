// Audio output of the platform layer: one device playing 16-bit PCM straight from the caller's
// buffer, once, on its own.
#pragma once
#include <cstddef>

namespace platform {

struct AudioOutput;

// Opens an output for signed 16-bit little-endian interleaved PCM.
// Returns nullptr when no device can be opened (the caller then runs silently).
AudioOutput* openAudioOutput(int sampleRate, int channels);
// Starts playing the bytes from the first; the device reads them in place, so they must stay
// valid until closeAudio. Past the end it plays silence.
void playAudio(AudioOutput* output, const void* bytes, size_t count);
// Holds playback where it is, or goes on from there.
void pauseAudio(AudioOutput* output, bool paused);
// Stops playback at once: from now on the device plays silence.
void resetAudio(AudioOutput* output);
void closeAudio(AudioOutput* output);

}  // namespace platform
