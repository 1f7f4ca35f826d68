// Playback of the decoded track: the device plays the one buffer once, on its own.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/music.h"
#include "platform/platform_audio.h"

void startMusic(MusicTrack& track, double from)
{
    // Without a device the demo runs silently; nothing is reported.
    track.output = platform::openAudioOutput(musicSampleRate, musicChannels);
    seekMusic(track, from);
}

void seekMusic(MusicTrack& track, double seconds)
{
    if (!track.output)
        return;
    // Whole sample frames from the start, as a run from 0 would have played them by then.
    const double frame = std::floor(std::max(0.0, seconds) * musicSampleRate);
    const size_t length = static_cast<size_t>(track.length);
    const size_t offset = std::min(length, static_cast<size_t>(frame) * musicBytesPerSampleFrame);
    platform::playAudio(track.output, track.pcm + offset, length - offset);
}

void pauseMusic(MusicTrack& track, bool paused)
{
    if (track.output)
        platform::pauseAudio(track.output, paused);
}

void stopMusic(MusicTrack& track)
{
    if (track.output) {
        platform::resetAudio(track.output);
        platform::closeAudio(track.output);
    }
    std::free(track.pcm);
    track.output = nullptr;
    track.length = 0;
    track.duration = 0.0;
    track.pcm = nullptr;
}

MusicTrack::~MusicTrack()
{
    stopMusic(*this);
}
