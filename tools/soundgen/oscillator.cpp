/*
 * Builds the wave tables that oscillators read with a 32-bit phase. One shared set is made on
 * first use: a sine, plus a saw and a square for each frequency band, summed from that sine.
 * Setting a frequency picks the table and the phase step, and phase wraps by plain unsigned
 * overflow.
 */
#include "tools/soundgen/oscillator.h"

#include <array>
#include <vector>

#include "tools/soundgen/detmath.h"

namespace soundgen {
namespace {

// 8192 points; a power of two, so indices wrap with a mask and the top phase bits address the
// table directly.
constexpr int kTableSize = 1 << Oscillator::kTableBits;
constexpr double kLowestBandTop = 20.0;  // Hz; fundamentals below this share band 0
constexpr int kBandsPerOctave = 3;
constexpr int kBandCount = 31;  // up to 20 Hz * 2^(31/3), above 22 kHz
constexpr double kNyquist = kSampleRate / 2.0;

struct Tables {
    std::vector<double> sine;                  // kTableSize exact samples
    // The guard point repeats sample 0, so interpolating from the last index needs no wrap.
    std::vector<float> sineTable;              // kTableSize + 1 (guard point)
    std::array<double, kBandCount> bandTop{};  // highest fundamental per band
    std::array<std::vector<float>, kBandCount> saw, square;

    Tables() : sine(kTableSize), sineTable(kTableSize + 1)
    {
        for (int i = 0; i < kTableSize; ++i)
            sine[i] = dm::sinTurns(static_cast<double>(i) / kTableSize);
        for (int i = 0; i <= kTableSize; ++i)
            sineTable[i] = static_cast<float>(sine[i % kTableSize]);
        for (int b = 0; b < kBandCount; ++b) {
            bandTop[b] = kLowestBandTop * dm::exp2(static_cast<double>(b + 1) / kBandsPerOctave);
            // Band 0 tops out at 25.2 Hz and gets 875 harmonics. The last band's top lies above
            // Nyquist, so it gets none and its tables are silent.
            const int harmonics = static_cast<int>(kNyquist / bandTop[b]);
            // These scales are the Fourier factors of waves between -1 and 1; a step of 2 keeps
            // the odd harmonics that make a square.
            saw[b] = additive(harmonics, 1, 2.0 / dm::kPi);
            square[b] = additive(harmonics, 2, 4.0 / dm::kPi);
        }
    }

    // Sum of sin(h x) / h for h = 1, 1 + step, ... <= harmonics; h x is looked up exactly
    // in the sine table because (h * i) mod size indexes the same grid.
    std::vector<float> additive(int harmonics, int step, double scale) const
    {
        std::vector<double> sum(kTableSize, 0.0);
        for (int h = 1; h <= harmonics; h += step) {
            const double amp = scale / h;
            for (int i = 0; i < kTableSize; ++i)
                sum[i] += amp * sine[(static_cast<int64_t>(h) * i) & (kTableSize - 1)];
        }
        std::vector<float> table(kTableSize + 1);
        for (int i = 0; i <= kTableSize; ++i)
            table[i] = static_cast<float>(sum[i % kTableSize]);
        return table;
    }

    const float* select(Wave wave, double hz) const
    {
        if (wave == Wave::Sine)
            return sineTable.data();
        // Takes the first band whose top reaches hz: 440 Hz lands in band 13, with a top of 508 Hz
        // and 43 harmonics.
        int b = 0;
        while (b < kBandCount - 1 && bandTop[b] < hz)
            ++b;
        return (wave == Wave::Saw ? saw[b] : square[b]).data();
    }
};

const Tables& tables()
{
    static const Tables instance;
    return instance;
}

}  // namespace

uint32_t phaseIncrement(double hz)
{
    const double turns = hz / kSampleRate;
    // Rounds to the nearest step: 440 Hz gives 42852281.
    return static_cast<uint32_t>(static_cast<int64_t>(turns * 4294967296.0 + 0.5));
}

float sineOfPhase(uint32_t phase)
{
    constexpr int shift = 32 - Oscillator::kTableBits;
    const float* t = tables().sineTable.data();
    const uint32_t i = phase >> shift;
    const float frac = static_cast<float>(phase & ((1u << shift) - 1)) * (1.0f / (1u << shift));
    return t[i] + (t[i + 1] - t[i]) * frac;
}

// The step is 0 until setFrequency is called, so before that next repeats one value.
Oscillator::Oscillator(Wave wave) : wave_(wave), table_(tables().select(wave, 0.0)) {}

void Oscillator::setFrequency(double hz)
{
    table_ = tables().select(wave_, hz);
    increment_ = phaseIncrement(hz);
}

void Oscillator::setPhase(double turns)
{
    // Keeps only the fractional turn, so -0.25 starts at 0.75.
    phase_ = static_cast<uint32_t>(static_cast<int64_t>((turns - std::floor(turns)) * 4294967296.0));
}

}  // namespace soundgen
