#pragma once
// Level figures of a stretch of 16-bit interleaved stereo, in dB relative to full scale.
#include <cstddef>
#include <cstdint>

namespace soundgen {

struct Levels {
    double rmsDb;  // both channels together; a full-scale sine reads -3
    double peakDb;
    double dcLeft, dcRight;  // mean sample value as a fraction of full scale
};

Levels measureLevels(const int16_t* interleaved, size_t frames);

}  // namespace soundgen
