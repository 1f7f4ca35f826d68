// Audio output of the platform layer: one device playing 16-bit PCM that is queued once.
#pragma once
#include <cstddef>

namespace platform {

struct AudioOutput;

// Opens an output for signed 16-bit little-endian interleaved PCM and starts it.
// Returns nullptr when no device can be opened (the caller then runs silently).
AudioOutput* openAudioOutput(int sampleRate, int channels);
// Hands bytes to the device; playback starts at once and runs on its own.
void queueAudio(AudioOutput* output, const void* bytes, size_t count);
// Stops playback at once and drops whatever is still queued.
void resetAudio(AudioOutput* output);
void closeAudio(AudioOutput* output);

}  // namespace platform
