#pragma once
// Trapezoidal state-variable filter (zero-delay feedback form): stays stable for any
// cutoff and resonance and under fast modulation, unlike the classic Chamberlin form.
#include "tools/soundgen/detmath.h"
#include "tools/soundgen/format.h"

namespace soundgen {

enum class FilterMode { LowPass, BandPass, HighPass };

class Svf {
public:
    static constexpr double kMaxQ = 50.0;
    static constexpr double kMaxCutoff = 0.45 * kSampleRate;

    explicit Svf(FilterMode mode) : mode_(mode) { setup(1000.0, 0.7071); }

    void setup(double hz, double q)
    {
        hz = hz < 10.0 ? 10.0 : (hz > kMaxCutoff ? kMaxCutoff : hz);
        q = q < 0.5 ? 0.5 : (q > kMaxQ ? kMaxQ : q);
        const double half = hz / (2.0 * kSampleRate);  // tan(pi f / fs) = sin / cos of half a turn-fraction
        const double g = dm::sinTurns(half) / dm::cosTurns(half);
        k_ = static_cast<float>(1.0 / q);
        a1_ = static_cast<float>(1.0 / (1.0 + g * (g + 1.0 / q)));
        a2_ = static_cast<float>(g) * a1_;
        a3_ = static_cast<float>(g) * a2_;
    }

    float process(float x)
    {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        switch (mode_) {
        case FilterMode::LowPass:
            return v2;
        case FilterMode::BandPass:
            return v1;
        case FilterMode::HighPass:
            return x - k_ * v1 - v2;
        }
        return v2;
    }

private:
    FilterMode mode_;
    float k_ = 1.0f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

// Brightness 0..1 mapped exponentially onto 60 Hz .. 15.4 kHz, the range the patches sweep.
inline double brightnessToHz(double brightness)
{
    return 60.0 * dm::exp2(brightness * 8.0);
}

}  // namespace soundgen
