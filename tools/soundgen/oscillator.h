#pragma once
// Band-limited oscillators read from single-cycle tables. Each saw or square table
// holds only the harmonics that stay below Nyquist for the highest fundamental of
// its third-of-an-octave band, so no partial ever folds back.
#include <cstdint>

#include "tools/soundgen/format.h"

namespace soundgen {

enum class Wave { Sine, Saw, Square };

// Phase step per sample for a frequency, in 2^-32 turns.
uint32_t phaseIncrement(double hz);

// Table sine of a 32-bit phase (full scale = one turn); for FM and other cheap sines.
float sineOfPhase(uint32_t phase);

class Oscillator {
public:
    explicit Oscillator(Wave wave = Wave::Sine);
    // Chooses the table band for this frequency; may be called every sample.
    void setFrequency(double hz);
    void setPhase(double turns);
    float next()
    {
        const uint32_t index = phase_ >> kFractionBits;
        const float frac = static_cast<float>(phase_ & kFractionMask) * (1.0f / (kFractionMask + 1));
        const float a = table_[index];
        const float b = table_[index + 1];
        phase_ += increment_;
        return a + (b - a) * frac;
    }

    static constexpr int kTableBits = 13;

private:
    static constexpr int kFractionBits = 32 - kTableBits;
    static constexpr uint32_t kFractionMask = (1u << kFractionBits) - 1;

    Wave wave_;
    const float* table_;
    uint32_t phase_ = 0;
    uint32_t increment_ = 0;
};

}  // namespace soundgen
