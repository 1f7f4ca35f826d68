// Synthesizer parts whose faults are hard to hear quickly: partials folding back
// from the oscillators, filters running away at high resonance, envelopes and
// voices that end with a step or never end.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "tools/soundgen/detmath.h"
#include "tools/soundgen/envelope.h"
#include "tools/soundgen/filter.h"
#include "tools/soundgen/instruments.h"
#include "tools/soundgen/oscillator.h"

namespace soundgen {
namespace {

// Power spectrum (bins 0..n/2) of a Blackman-Harris-windowed block; n a power of two.
std::vector<double> powerSpectrum(const std::vector<float>& x)
{
    const size_t n = x.size();
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double w = 0.35875 - 0.48829 * std::cos(2 * dm::kPi * t) + 0.14128 * std::cos(4 * dm::kPi * t) -
                         0.01168 * std::cos(6 * dm::kPi * t);
        a[i] = x[i] * w;
    }
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * dm::kPi / len);
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    std::vector<double> p(n / 2 + 1);
    for (size_t k = 0; k <= n / 2; ++k)
        p[k] = std::norm(a[k]);
    return p;
}

struct OscCase {
    Wave wave;
    double hz;
};

std::string oscCaseName(const ::testing::TestParamInfo<OscCase>& info)
{
    static const char* const kNames[] = {"Sine", "Saw", "Square"};
    return std::string(kNames[static_cast<int>(info.param.wave)]) + "_" +
           std::to_string(static_cast<int>(info.param.hz)) + "Hz";
}

class OscillatorSpectrum : public ::testing::TestWithParam<OscCase> {};

// Everything outside the harmonics (aliases, interpolation images) stays 80 dB down,
// while the harmonics keep the waveform's 1/h law up to 17 kHz: the tables are
// neither folding back nor duller than they should be.
TEST_P(OscillatorSpectrum, HarmonicsOnlyAndAllOfThem)
{
    const auto [wave, hz] = GetParam();
    constexpr size_t n = 1 << 16;
    constexpr int lobe = 6;  // bins either side of a partial that belong to it
    Oscillator osc(wave);
    osc.setFrequency(hz);
    std::vector<float> x(n);
    for (float& s : x)
        s = osc.next();
    const std::vector<double> p = powerSpectrum(x);
    const double binsPerHarmonic = hz * n / kSampleRate;

    std::vector<bool> harmonic(p.size(), false);
    std::vector<double> partial;  // power of each harmonic, index h - 1
    for (int h = 1; h * hz < kSampleRate / 2.0; ++h) {
        const auto centre = static_cast<long>(std::lround(h * binsPerHarmonic));
        double sum = 0.0;
        for (long k = std::max(0L, centre - lobe); k <= std::min<long>(p.size() - 1, centre + lobe); ++k) {
            sum += p[k];
            harmonic[k] = true;
        }
        partial.push_back(sum);
    }
    double total = 0.0, stray = 0.0;
    for (size_t k = 0; k < p.size(); ++k) {
        total += p[k];
        if (!harmonic[k])
            stray += p[k];
    }
    EXPECT_LT(10 * std::log10(stray / total), -80.0) << "power outside the harmonics";

    for (size_t h = 2; h <= partial.size() && h * hz <= 17000.0; ++h) {
        const double db = 10 * std::log10(partial[h - 1] / partial[0]);
        const bool present = wave == Wave::Saw || (wave == Wave::Square && h % 2 == 1);
        if (present) {
            EXPECT_NEAR(db, -20 * std::log10(static_cast<double>(h)), 0.5) << "harmonic " << h;
        } else {
            EXPECT_LT(db, -80.0) << "harmonic " << h << " should be absent";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, OscillatorSpectrum,
                         ::testing::Values(OscCase{Wave::Saw, 55.0}, OscCase{Wave::Saw, 440.0},
                                           OscCase{Wave::Saw, 1975.5}, OscCase{Wave::Saw, 7040.0},
                                           OscCase{Wave::Saw, 15000.0}, OscCase{Wave::Square, 98.0},
                                           OscCase{Wave::Square, 1318.5}, OscCase{Wave::Square, 5274.0},
                                           OscCase{Wave::Sine, 3520.0}),
                         oscCaseName);

std::string filterModeName(const ::testing::TestParamInfo<FilterMode>& info)
{
    static const char* const kNames[] = {"LowPass", "BandPass", "HighPass"};
    return kNames[static_cast<int>(info.param)];
}

class FilterAtMaximumResonance : public ::testing::TestWithParam<FilterMode> {};

// Noise through the filter at the highest Q while the cutoff jumps at random over
// the whole range every sample: the output stays bounded and rings out once the
// input stops.
TEST_P(FilterAtMaximumResonance, StaysBoundedUnderModulationAndRingsOut)
{
    Svf filter(GetParam());
    dm::Rng rng(7);
    float peak = 0.0f;
    for (int i = 0; i < 2 * kSampleRate; ++i) {
        filter.setup(20.0 * dm::exp2(10.5 * rng.unit()), Svf::kMaxQ);  // 20 Hz .. 29 kHz (clamped)
        const float y = filter.process(rng.bipolar());
        ASSERT_TRUE(std::isfinite(y)) << "sample " << i;
        peak = std::max(peak, std::fabs(y));
    }
    EXPECT_LT(peak, 4.0f * Svf::kMaxQ);
    filter.setup(1000.0, Svf::kMaxQ);
    float tail = 0.0f;
    for (int i = 0; i < kSampleRate; ++i)
        tail = std::fabs(filter.process(0.0f));
    EXPECT_LT(tail, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Modes, FilterAtMaximumResonance,
                         ::testing::Values(FilterMode::LowPass, FilterMode::BandPass, FilterMode::HighPass),
                         filterModeName);

// Steady-state gain of the low-pass: Q at the cutoff, below -23 dB two octaves above.
TEST(Filter, LowPassPeaksAtItsCutoff)
{
    struct Case {
        double hz, q;
    };
    for (const Case c : {Case{100.0, 0.7071}, Case{1000.0, 10.0}, Case{8000.0, Svf::kMaxQ}}) {
        const auto gainAt = [&](double hz) {
            Svf filter(FilterMode::LowPass);
            filter.setup(c.hz, c.q);
            double peak = 0.0;
            for (int i = 0; i < 4 * kSampleRate; ++i) {
                const float y = filter.process(static_cast<float>(dm::sinTurns(hz * i / kSampleRate)));
                if (i > 3 * kSampleRate)
                    peak = std::max(peak, static_cast<double>(std::fabs(y)));
            }
            return peak;
        };
        EXPECT_NEAR(gainAt(c.hz), c.q, 0.03 * c.q) << c.hz << " Hz";
        EXPECT_LT(gainAt(std::min(4.0 * c.hz, 20000.0)), 0.07) << c.hz << " Hz";
    }
}

// Released from any point, the envelope falls without a step, never below zero,
// and is exactly zero and finished within the release time.
TEST(Adsr, ReleaseReachesZeroOnTimeWithoutSteps)
{
    struct Case {
        AdsrShape shape;
        int gateFrames;
    };
    const Case cases[] = {
        {{0.01f, 0.1f, 1.0f, 0.3f}, kSampleRate},       // from full sustain
        {{0.01f, 0.2f, 0.4f, 2.8f}, kSampleRate},       // from a lower sustain
        {{0.5f, 0.1f, 0.8f, 0.05f}, kSampleRate / 10},  // cut during the attack
        {{0.002f, 0.3f, 0.0f, 0.1f}, kSampleRate},      // a pluck whose sustain is silence
    };
    for (const Case& c : cases) {
        Adsr env(c.shape);
        env.gateOn();
        float previous = 0.0f;
        for (int i = 0; i < c.gateFrames; ++i)
            previous = env.next();
        env.gateOff();
        const int limit = static_cast<int>(c.shape.release * kSampleRate) + 2;
        int frames = 0;
        while (!env.done() && frames <= limit) {
            const float v = env.next();
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, previous);
            ASSERT_LT(previous - v, 0.01f) << "a step in the release";
            previous = v;
            ++frames;
        }
        EXPECT_TRUE(env.done()) << "still sounding " << frames << " frames after the gate closed";
        EXPECT_EQ(env.value(), 0.0f);
        EXPECT_EQ(env.next(), 0.0f);
    }
}

TEST(Adsr, RetriggerRampsUpFromTheCurrentLevel)
{
    Adsr env({0.05f, 0.1f, 0.7f, 1.0f});
    env.gateOn();
    for (int i = 0; i < kSampleRate / 2; ++i)
        env.next();
    env.gateOff();
    float v = 0.0f;
    for (int i = 0; i < kSampleRate / 10; ++i)
        v = env.next();
    ASSERT_GT(v, 0.1f);
    env.gateOn();
    const float next = env.next();
    EXPECT_GT(next, v);
    EXPECT_LT(next - v, 0.01f);
}

std::string trackName(const ::testing::TestParamInfo<Track>& info)
{
    static const char* const kNames[] = {"Kick",  "Snare", "Clap", "Hat", "OpenHat", "Crash", "Impact",
                                         "Riser", "Bass",  "Pad",  "Arp", "Lead",    "Bell"};
    return kNames[static_cast<int>(info.param)];
}

class VoiceEnding : public ::testing::TestWithParam<Track> {};

// One note on every instrument: it falls silent by itself, its last sound is a
// vanishing sample rather than a cut, and nothing follows.
TEST_P(VoiceEnding, DiesAwayWithoutACut)
{
    auto instrument = makeInstrument(GetParam());
    Note note{0, kSampleRate / 2, 57.0f, 1.0f, 0.6f, 0.6f, 0.0f};
    instrument->noteOn(note);
    constexpr int block = 441;
    std::vector<float> l(block), r(block);
    float peak = 0.0f, last = 0.0f;
    int blocks = 0;
    for (; instrument->active() && blocks < 1200; ++blocks) {  // 12 s at most
        std::fill(l.begin(), l.end(), 0.0f);
        std::fill(r.begin(), r.end(), 0.0f);
        instrument->render(l.data(), r.data(), block);
        for (int i = 0; i < block; ++i) {
            const float m = std::max(std::fabs(l[i]), std::fabs(r[i]));
            peak = std::max(peak, m);
            if (m > 0.0f)
                last = m;
        }
    }
    EXPECT_FALSE(instrument->active()) << "still sounding after 12 s";
    EXPECT_GT(peak, 0.01f);
    EXPECT_LT(last, 0.002f * peak) << "the sound stops with a step";
    std::fill(l.begin(), l.end(), 0.0f);
    instrument->render(l.data(), r.data(), block);
    EXPECT_EQ(*std::max_element(l.begin(), l.end()), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(AllTracks, VoiceEnding,
                         ::testing::Values(Track::Kick, Track::Snare, Track::Clap, Track::Hat, Track::OpenHat,
                                           Track::Crash, Track::Impact, Track::Riser, Track::Bass, Track::Pad,
                                           Track::Arp, Track::Lead, Track::Bell),
                         trackName);

}  // namespace
}  // namespace soundgen
