// SDL backend of the platform audio output: one device fed once through SDL's own queue.
#include <SDL.h>

#include <algorithm>

#include "platform_audio.h"

namespace platform {

struct AudioOutput {
    SDL_AudioDeviceID device;
    size_t frameBytes;  // one sample for every channel
};

AudioOutput* openAudioOutput(int sampleRate, int channels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_S16LSB;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = 4096;
    wanted.callback = nullptr;  // queued audio: SDL drains the queue itself
    // No format changes allowed: SDL converts for the hardware when it has to.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return new AudioOutput{device, sizeof(Sint16) * static_cast<size_t>(channels)};
}

void queueAudio(AudioOutput* output, const void* bytes, size_t count) {
    // SDL takes whole sample frames only; a trailing partial frame is dropped.
    size_t remaining = count - count % output->frameBytes;
    // SDL_QueueAudio takes a 32-bit length: hand over large buffers in whole-frame pieces.
    const size_t piece = (size_t{1} << 30) - (size_t{1} << 30) % output->frameBytes;
    const auto* next = static_cast<const Uint8*>(bytes);
    while (remaining > 0) {
        const size_t n = std::min(remaining, piece);
        SDL_QueueAudio(output->device, next, static_cast<Uint32>(n));
        next += n;
        remaining -= n;
    }
    SDL_PauseAudioDevice(output->device, 0);
}

void resetAudio(AudioOutput* output) {
    SDL_PauseAudioDevice(output->device, 1);
    SDL_ClearQueuedAudio(output->device);
}

void closeAudio(AudioOutput* output) {
    SDL_CloseAudioDevice(output->device);
    delete output;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform
