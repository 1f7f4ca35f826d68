// waveOut backend of the platform audio output: the device plays the caller's buffer in place,
// as one prepared header (a new one for every start or seek).
#include <windows.h>
// After windows.h: it needs its types.
#include <mmsystem.h>

#include <atomic>

#include "platform/platform_audio.h"
#include "platform/win32/backend_win32.h"

namespace platform {

struct AudioOutput {
    HWAVEOUT device = nullptr;
    WAVEHDR header{};
};

namespace {

// The device open now (the demo opens one at a time), for silencing from another thread.
std::atomic<HWAVEOUT> playingDevice{nullptr};

// Stops the sound and takes the header back from the device.
void releaseHeader(AudioOutput* output)
{
    if (!(output->header.dwFlags & WHDR_PREPARED))
        return;
    waveOutReset(output->device);
    waveOutUnprepareHeader(output->device, &output->header, sizeof output->header);
}

}  // namespace

AudioOutput* openAudioOutput(int sampleRate, int channels)
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = static_cast<DWORD>(sampleRate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(channels * 2);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    auto* output = new AudioOutput;
    if (waveOutOpen(&output->device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        delete output;
        return nullptr;
    }
    playingDevice.store(output->device);
    return output;
}

void playAudio(AudioOutput* output, const void* bytes, size_t count)
{
    releaseHeader(output);
    output->header = WAVEHDR{};
    output->header.lpData = static_cast<LPSTR>(const_cast<void*>(bytes));
    output->header.dwBufferLength = static_cast<DWORD>(count);
    waveOutPrepareHeader(output->device, &output->header, sizeof output->header);
    waveOutWrite(output->device, &output->header, sizeof output->header);
    waveOutRestart(output->device);  // a paused device stays paused through a new write
}

void pauseAudio(AudioOutput* output, bool paused)
{
    if (paused)
        waveOutPause(output->device);
    else
        waveOutRestart(output->device);
}

void resetAudio(AudioOutput* output)
{
    waveOutReset(output->device);
}

void closeAudio(AudioOutput* output)
{
    playingDevice.store(nullptr);
    // The header goes back to the application before the device closes.
    releaseHeader(output);
    waveOutClose(output->device);
    delete output;
}

void silenceAudioOutput()
{
    // A device closed meanwhile only makes the reset fail.
    if (const HWAVEOUT device = playingDevice.load())
        waveOutReset(device);
}

}  // namespace platform
