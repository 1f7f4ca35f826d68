#pragma once
// Transcendental functions built from +, -, *, / only (plus the exactly rounded
// floor, ldexp and sqrt), so the rendered PCM is bit-identical whatever libm the
// machine has. Accuracy is far below 16-bit resolution.
#include <cmath>
#include <cstdint>

namespace soundgen::dm {

constexpr double kPi = 3.14159265358979323846;

// sin(2 pi x), x in turns.
inline double sinTurns(double x)
{
    x -= std::floor(x + 0.5);  // [-0.5, 0.5)
    if (x > 0.25) {
        x = 0.5 - x;
    } else if (x < -0.25) {
        x = -0.5 - x;
    }
    const double t = 2.0 * kPi * x;  // [-pi/2, pi/2]: Taylor to t^15 errs below 1e-11
    const double t2 = t * t;
    return t *
           (1.0 + t2 * (-1.0 / 6 +
                        t2 * (1.0 / 120 +
                              t2 * (-1.0 / 5040 + t2 * (1.0 / 362880 + t2 * (-1.0 / 39916800 +
                                                                             t2 * (1.0 / 6227020800.0 +
                                                                                   t2 * (-1.0 / 1307674368000.0))))))));
}

inline double cosTurns(double x)
{
    return sinTurns(x + 0.25);
}

// 2^x.
inline double exp2(double x)
{
    if (x < -1000.0)
        return 0.0;
    if (x > 1000.0)
        x = 1000.0;
    const double whole = std::floor(x);
    const double y = (x - whole) * 0.69314718055994531;  // [0, ln 2): Taylor to y^13
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k <= 13; ++k) {
        term *= y / k;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(whole));
}

// e^x.
inline double exp(double x)
{
    return exp2(x * 1.4426950408889634);
}

inline double dbToGain(double db)
{
    return exp2(db * 0.16609640474436813);
}

// Equal temperament, A4 = MIDI 69 = 440 Hz.
inline double midiToHz(double note)
{
    return 440.0 * exp2((note - 69.0) / 12.0);
}

// Per-sample multiplier that shrinks a value by e after `seconds`.
inline double decayCoefficient(double seconds, double sampleRate)
{
    return seconds <= 0.0 ? 0.0 : exp(-1.0 / (seconds * sampleRate));
}

// Smooth saturator shaped like tanh: odd, slope 1 at 0, reaches exactly +-1 with zero slope at +-3.
inline float softClip(float x)
{
    if (x >= 3.0f)
        return 1.0f;
    if (x <= -3.0f)
        return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// Fixed-seed noise source (xorshift64*).
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t nextU32()
    {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
    }
    // Uniform in [-1, 1).
    float bipolar() { return static_cast<float>(static_cast<int32_t>(nextU32()) * (1.0 / 2147483648.0)); }
    // Uniform in [0, 1).
    double unit() { return nextU32() * (1.0 / 4294967296.0); }

private:
    uint64_t state_;
};

}  // namespace soundgen::dm
