#pragma once
// MPEG-1 Layer III encoding through libmp3lame: 44.1 kHz stereo (joint), constant
// 192 kbit/s, with the Info tag that lets decoders drop the encoder delay and padding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace soundgen {

constexpr int kMp3Kbps = 192;

// Encodes a stream fed in pieces. Every operation throws std::runtime_error on failure.
class Mp3Encoder {
public:
    Mp3Encoder();
    ~Mp3Encoder();
    Mp3Encoder(const Mp3Encoder&) = delete;
    Mp3Encoder& operator=(const Mp3Encoder&) = delete;

    // Interleaved stereo frames at 44.1 kHz.
    void encode(const int16_t* interleaved, size_t frames);
    // Flushes the encoder and returns the whole file.
    std::vector<uint8_t> finish();

private:
    struct Lame;
    std::unique_ptr<Lame> lame_;
    std::vector<uint8_t> out_;
};

}  // namespace soundgen
