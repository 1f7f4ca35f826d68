// Playback of the decoded track: the device plays the one buffer once, on its own.
#include <cstdlib>

#include "music.h"
#include "platform_audio.h"

void startMusic() {
    // Without a device the demo runs silently; nothing is reported.
    musicTrack.output = platform::openAudioOutput(musicSampleRate, musicChannels);
    if (musicTrack.output) {
        platform::playAudio(musicTrack.output, musicTrack.pcm, static_cast<size_t>(musicTrack.length));
    }
}

void stopMusic() {
    if (musicTrack.output) {
        platform::resetAudio(musicTrack.output);
        platform::closeAudio(musicTrack.output);
    }
    std::free(musicTrack.pcm);
    musicTrack = MusicTrack{};
}
