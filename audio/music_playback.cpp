// Playback of the decoded track: the device plays the one buffer once, on its own.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/music.h"
#include "platform/platform_audio.h"

void startMusic(double from)
{
    // Without a device the demo runs silently; nothing is reported.
    musicTrack.output = platform::openAudioOutput(musicSampleRate, musicChannels);
    seekMusic(from);
}

void seekMusic(double seconds)
{
    if (!musicTrack.output)
        return;
    // Whole sample frames from the start, as a run from 0 would have played them by then.
    const double frame = std::floor(std::max(0.0, seconds) * musicSampleRate);
    const size_t length = static_cast<size_t>(musicTrack.length);
    const size_t offset = std::min(length, static_cast<size_t>(frame) * musicBytesPerSampleFrame);
    platform::playAudio(musicTrack.output, musicTrack.pcm + offset, length - offset);
}

void pauseMusic(bool paused)
{
    if (musicTrack.output)
        platform::pauseAudio(musicTrack.output, paused);
}

void stopMusic()
{
    if (musicTrack.output) {
        platform::resetAudio(musicTrack.output);
        platform::closeAudio(musicTrack.output);
    }
    std::free(musicTrack.pcm);
    musicTrack = MusicTrack{};
}
