// Web Audio backend of the platform audio output: the page plays the caller's PCM through an
// AudioContext (page_calls.js), which the page created in the Start click where it could.
#include "platform/platform_audio.h"
#include "platform/web/page_calls.h"

namespace platform {

// The page keeps the one output's state; this only marks that it is open.
struct AudioOutput {};

AudioOutput* openAudioOutput(int sampleRate, int channels)
{
    if (!pageOpenAudio(sampleRate, channels))
        return nullptr;
    return new AudioOutput;
}

void playAudio(AudioOutput*, const void* bytes, size_t count)
{
    pagePlayAudio(bytes, count);
}

void pauseAudio(AudioOutput*, bool paused)
{
    pagePauseAudio(paused ? 1 : 0);
}

void resetAudio(AudioOutput*)
{
    pageStopAudio();
}

void closeAudio(AudioOutput* output)
{
    pageCloseAudio();
    delete output;
}

}  // namespace platform
