#pragma once
// The one audio format everything here works in: 44.1 kHz stereo.

namespace soundgen {

constexpr int kSampleRate = 44100;

}  // namespace soundgen
