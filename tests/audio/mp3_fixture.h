// Known signals and their MP3 encodings (libmp3lame), made at run time for tests and benchmarks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct Tone {
    double hz;
    double amplitude;  // of full scale
};

// Interleaved 16-bit sample frames; channel c is the sum of the tones in channels[c].
std::vector<int16_t> synthesize(int sampleRate, size_t frames, const std::vector<std::vector<Tone>>& channels);

// Constant bit rate MPEG audio. With infoTag the first frame carries the LAME/Info tag (encoder
// delay, padding, sample count); without it the bytes are bare frames.
std::vector<unsigned char> encodeMp3(const std::vector<int16_t>& interleaved, int sampleRate, int channels, int kbps,
                                     bool infoTag);
