// SDL backend of the platform audio output: the device's callback copies from the caller's
// buffer, so the track is held in memory once.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/platform_audio.h"

namespace platform {

struct AudioOutput {
    SDL_AudioDeviceID device = 0;
    size_t frameBytes = 0;  // one sample for every channel
    // Written under the device lock, read by the callback; the position only moves forward.
    const Uint8* bytes = nullptr;
    size_t count = 0;
    size_t position = 0;
};

namespace {

void SDLCALL fillFromTrack(void* userdata, Uint8* stream, int length)
{
    auto* output = static_cast<AudioOutput*>(userdata);
    const size_t wanted = static_cast<size_t>(length);
    const size_t n = std::min(wanted, output->count - output->position);
    if (n > 0)
        std::memcpy(stream, output->bytes + output->position, n);
    std::memset(stream + n, 0, wanted - n);
    output->position += n;
}

}  // namespace

AudioOutput* openAudioOutput(int sampleRate, int channels)
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    auto* output = new AudioOutput;
    output->frameBytes = sizeof(Sint16) * static_cast<size_t>(channels);
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_S16LSB;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = 4096;
    wanted.callback = fillFromTrack;
    wanted.userdata = output;
    // No format changes allowed: SDL converts for the hardware when it has to.
    output->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (output->device == 0) {
        delete output;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return output;
}

void playAudio(AudioOutput* output, const void* bytes, size_t count)
{
    SDL_LockAudioDevice(output->device);
    output->bytes = static_cast<const Uint8*>(bytes);
    output->count = count - count % output->frameBytes;  // whole sample frames only
    output->position = 0;
    SDL_UnlockAudioDevice(output->device);
    SDL_PauseAudioDevice(output->device, 0);
}

void pauseAudio(AudioOutput* output, bool paused)
{
    SDL_PauseAudioDevice(output->device, paused ? 1 : 0);
}

void resetAudio(AudioOutput* output)
{
    SDL_LockAudioDevice(output->device);
    output->position = output->count;
    SDL_UnlockAudioDevice(output->device);
    SDL_PauseAudioDevice(output->device, 1);
}

void closeAudio(AudioOutput* output)
{
    SDL_CloseAudioDevice(output->device);
    delete output;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform
