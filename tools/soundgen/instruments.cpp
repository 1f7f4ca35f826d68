/*
 * Turns notes into sound: makeInstrument picks a voice type and its settings for a track, and the
 * result is then driven through noteOn, render and active. Drums, pad, pluck and bell run inside
 * Poly, which starts a separate voice for each note and drops it once it reports finished, while
 * bass and lead keep one voice that a new note redirects. Rendering adds to the caller's buffers
 * and does not clear them, so instruments can be mixed into the same pair. Envelopes, filters,
 * phases and ages live in the voices and advance per frame, so a note carries on smoothly across
 * block boundaries.
 */
#include "tools/soundgen/instruments.h"

#include <algorithm>
#include <array>
#include <vector>

#include "tools/soundgen/detmath.h"
#include "tools/soundgen/envelope.h"
#include "tools/soundgen/filter.h"
#include "tools/soundgen/oscillator.h"

namespace soundgen {
namespace {

// At 44.1 kHz this is an update about every 0.36 ms. Voices test it against the note's age, not
// the block index, so the update grid does not shift with block size.
constexpr int kControlInterval = 16;  // frames between filter and pitch updates

// Per-frame multiplier for an exponential decay. The argument is a time constant, not a total
// length: after that many seconds a level of 1 has fallen to about 0.37.
float coef(double seconds)
{
    return static_cast<float>(dm::decayCoefficient(seconds, kSampleRate));
}

// Truncates to whole frames: 0.011 s is 485.1 frames and gives 485.
int64_t frames(double seconds)
{
    return static_cast<int64_t>(seconds * kSampleRate);
}

struct PanGains {
    float left, right;
};

// Equal-power pan, -1 left .. 1 right.
PanGains panGains(float pan)
{
    // Maps the pan onto a quarter turn. Centre gives 0.125 turns, so both gains are about 0.707;
    // -1 gives left 1 and right 0. The squares of the two gains add up to 1 at any position.
    const double turns = 0.125 * (static_cast<double>(pan) + 1.0);
    return {static_cast<float>(dm::cosTurns(turns)), static_cast<float>(dm::sinTurns(turns))};
}

// Position of the current frame within the note's gate, 0..1, for brightness ramps.
float gateFraction(int64_t age, const Note& note)
{
    // The comparison comes first so that a zero-length note returns 1 and never reaches the
    // division. During a release, after the gate, the result stays at 1.
    return age >= note.length ? 1.0f : static_cast<float>(static_cast<double>(age) / note.length);
}

// Linear from bright0 to bright1 over the gate, then held at bright1 through the release. A ramp
// from 0.2 to 0.6 is at 0.4 halfway.
float brightnessAt(int64_t age, const Note& note)
{
    return note.bright0 + (note.bright1 - note.bright0) * gateFraction(age, note);
}

// Ends a one-shot at exactly zero: unity for three quarters of its life, then a straight fade.
class Lifetime {
public:
    // total_ must stay declared before fadeFrom_, because members initialise in declaration order
    // and fadeFrom_ is computed from it. For 0.5 s, total_ is 22050 and the fade starts at 16537.
    explicit Lifetime(double seconds) : total_(frames(seconds)), fadeFrom_(total_ * 3 / 4) {}
    float next()
    {
        // Each call moves the age on by one frame, so a voice must call this exactly once per
        // frame, even when it feeds two sides.
        const int64_t age = age_++;
        if (age < fadeFrom_)
            return 1.0f;
        // The fade starts at exactly 1 and its last frame is one step above 0, so neither end
        // clicks. A 0.5 s life fades over 5513 frames.
        return age >= total_ ? 0.0f : static_cast<float>(total_ - age) / static_cast<float>(total_ - fadeFrom_);
    }
    bool over() const { return age_ >= total_; }

private:
    int64_t total_, fadeFrom_, age_ = 0;
};

// Straight rise from 0 to 1 at the start of a hit, so no drum begins with a step.
class Onset {
public:
    // The length must be above zero, since it is divided by. For 0.001 s the step is 1/44.1, so
    // full level arrives at about the 45th frame.
    explicit Onset(double seconds) : step_(static_cast<float>(1.0 / (seconds * kSampleRate))) {}
    float next()
    {
        // Adds before returning, so the first frame is already one step up and not silent.
        value_ = std::min(1.0f, value_ + step_);
        return value_;
    }

private:
    float step_, value_ = 0.0f;
};

// Six square waves at inharmonic ratios, the metallic core of hats and cymbals.
class Metal {
public:
    // The scale multiplies all six frequencies alike, which keeps their ratios and thus the
    // character. The crash passes 1.47, moving the 800 Hz square to 1176 Hz.
    explicit Metal(double scale)
    {
        static constexpr std::array<double, 6> kHz = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
        for (size_t i = 0; i < kHz.size(); ++i) {
            squares_[i] = Oscillator(Wave::Square);
            squares_[i].setFrequency(kHz[i] * scale);
        }
    }
    float next()
    {
        float sum = 0.0f;
        for (auto& s : squares_)
            sum += s.next();
        return sum * (1.0f / 6.0f);
    }

private:
    std::array<Oscillator, 6> squares_;
};

// ---- drums ----------------------------------------------------------------

// Sine with a falling pitch, a noise click and saturation: kick drum and low impact.
class KickVoice {
public:
    // pitchTime and decay are time constants, while seconds is the hard end of the voice. click is
    // the starting level of the noise and drive the gain into the saturation.
    struct Patch {
        double startHz, endHz, pitchTime, decay, click, drive, seconds;
    };
    KickVoice(const Patch& p, const Note& n, uint64_t seed)
        : p_(p), life_(p.seconds), rng_(seed), velocity_(n.velocity), pitchCoef_(coef(p.pitchTime)),
          ampCoef_(coef(p.decay)), clickCoef_(coef(0.002)), click_(static_cast<float>(p.click))
    {
    }

    void render(float* l, float* r, int n)
    {
        // Stops in mid-block once the life is over, leaving the rest of the buffers untouched.
        for (int i = 0; i < n && !life_.over(); ++i) {
            // Pitch falls exponentially towards endHz. With 160 Hz, 48 Hz and 0.035 s it is near
            // 89 Hz after 35 ms. The 32-bit phase wraps by itself, one turn being 2^32.
            phase_ += phaseIncrement(p_.endHz + (p_.startHz - p_.endHz) * pitchEnv_);
            pitchEnv_ *= pitchCoef_;
            const float body = sineOfPhase(phase_) * amp_;
            amp_ *= ampCoef_;
            const float click = rng_.bipolar() * click_;
            click_ *= clickCoef_;
            // The onset sits inside the saturation, but velocity and lifetime multiply its result.
            // A soft hit therefore keeps the same drive and timbre as a loud one, and the fade
            // still ends at zero.
            const float s =
                dm::softClip(static_cast<float>(p_.drive) * (body + click) * onset_.next()) * velocity_ * life_.next();
            l[i] += s;
            r[i] += s;
        }
    }
    bool finished() const { return life_.over(); }

private:
    Patch p_;
    Lifetime life_;
    dm::Rng rng_;
    float velocity_, pitchCoef_, ampCoef_, clickCoef_, click_;
    double pitchEnv_ = 1.0;
    float amp_ = 1.0f;
    Onset onset_{0.001};
    uint32_t phase_ = 0;
};

// A falling sine for the drum body plus filtered noise for the rattle, each with its own decay.
// The noise, at 0.12 s, outlasts the tone, at 0.055 s.
class SnareVoice {
public:
    // Empty, but needed: Poly names Voice::Patch and passes one to each voice it builds.
    struct Patch {};
    SnareVoice(const Patch&, const Note& n, uint64_t seed)
        : life_(0.5), rng_(seed), velocity_(n.velocity), hp_(FilterMode::HighPass), lp_(FilterMode::LowPass)
    {
        hp_.setup(900.0, 0.7);
        // bright0 of 0 puts the low-pass near 2.9 kHz, and 1 puts it at 15.4 kHz.
        lp_.setup(brightnessToHz(0.7 + 0.3 * n.bright0), 0.7);
    }
    void render(float* l, float* r, int n)
    {
        for (int i = 0; i < n && !life_.over(); ++i) {
            // The tone starts 40 percent sharp, at 259 Hz, and settles to 185 Hz with a 15 ms time
            // constant.
            tone_.setFrequency(185.0 * (1.0 + 0.4 * drop_));
            drop_ *= dropCoef_;
            const float tone = tone_.next() * toneEnv_;
            const float noise = lp_.process(hp_.process(rng_.bipolar())) * noiseEnv_;
            toneEnv_ *= toneCoef_;
            noiseEnv_ *= noiseCoef_;
            const float s = (0.55f * tone + 0.9f * noise) * onset_.next() * velocity_ * life_.next();
            l[i] += s;
            r[i] += s;
        }
    }
    bool finished() const { return life_.over(); }

private:
    Lifetime life_;
    dm::Rng rng_;
    float velocity_;
    Svf hp_, lp_;
    Oscillator tone_{Wave::Sine};
    float drop_ = 1.0f, dropCoef_ = coef(0.015);
    float toneEnv_ = 1.0f, toneCoef_ = coef(0.055);
    float noiseEnv_ = 1.0f, noiseCoef_ = coef(0.12);
    Onset onset_{0.0005};
};

// Band-passed noise in three quick bursts and a tail, like several hands clapping.
class ClapVoice {
public:
    struct Patch {};
    ClapVoice(const Patch&, const Note& n, uint64_t seed)
        : life_(0.6), rng_(seed), velocity_(n.velocity), bp_(FilterMode::BandPass)
    {
        bp_.setup(1150.0, 1.3);
    }
    void render(float* l, float* r, int n)
    {
        // 485 frames, so bursts start at ages 0, 485 and 970 and the tail at 1455.
        const int64_t burst = frames(0.011);
        for (int i = 0; i < n && !life_.over(); ++i) {
            const int64_t age = age_++;
            if (age < 3 * burst) {
                if (age % burst == 0)
                    env_ = 1.0f;
                // With a 4 ms time constant, a burst drops to about 6 percent before the next one
                // restarts it, which keeps the claps distinct.
                env_ *= burstCoef_;
            } else {
                // Holds for exactly one frame because the age rises by one per frame, also across
                // blocks. Without this restart the tail would continue from the faded third burst.
                if (age == 3 * burst)
                    env_ = 0.9f;
                env_ *= tailCoef_;
            }
            const float s = 2.2f * bp_.process(rng_.bipolar()) * env_ * onset_.next() * velocity_ * life_.next();
            l[i] += s;
            r[i] += s;
        }
    }
    bool finished() const { return life_.over(); }

private:
    Lifetime life_;
    dm::Rng rng_;
    float velocity_;
    Svf bp_;
    int64_t age_ = 0;
    float env_ = 1.0f;
    Onset onset_{0.0005};
    float burstCoef_ = coef(0.004), tailCoef_ = coef(0.1);
};

// Metallic squares plus noise through a high-pass. Closed and open hats share this code and differ
// only in the decay and length of their patch.
class HatVoice {
public:
    struct Patch {
        double decay, seconds;
    };
    HatVoice(const Patch& p, const Note& n, uint64_t seed)
        : life_(p.seconds), rng_(seed), velocity_(n.velocity), decayCoef_(coef(p.decay)), metal_(1.0),
          hp_(FilterMode::HighPass), pan_(panGains(n.pan))
    {
        // Brightness 0 to 1 moves the cutoff from about 6.7 kHz to 11.6 kHz.
        hp_.setup(brightnessToHz(0.85 + 0.1 * n.bright0), 0.9);
    }
    void render(float* l, float* r, int n)
    {
        for (int i = 0; i < n && !life_.over(); ++i) {
            const float s =
                hp_.process(metal_.next() + 0.5f * rng_.bipolar()) * env_ * onset_.next() * velocity_ * life_.next();
            env_ *= decayCoef_;
            l[i] += s * pan_.left;
            r[i] += s * pan_.right;
        }
    }
    bool finished() const { return life_.over(); }

private:
    Lifetime life_;
    dm::Rng rng_;
    float velocity_, decayCoef_;
    Metal metal_;
    Svf hp_;
    PanGains pan_;
    float env_ = 1.0f;
    Onset onset_{0.0003};
};

// Wide cymbal wash: independent noise per side over a shared metallic core.
class CrashVoice {
public:
    struct Patch {};
    // The right side gets a shifted seed so that its noise differs from the left; equal seeds
    // would collapse the noise to the centre.
    CrashVoice(const Patch&, const Note& n, uint64_t seed)
        : life_(4.5), noiseL_(seed), noiseR_(seed + 7919), velocity_(n.velocity), metal_(1.47),
          hpL_(FilterMode::HighPass), hpR_(FilterMode::HighPass), lpL_(FilterMode::LowPass), lpR_(FilterMode::LowPass)
    {
        for (Svf* f : {&hpL_, &hpR_})
            f->setup(3800.0, 0.7);
        for (Svf* f : {&lpL_, &lpR_})
            f->setup(brightnessToHz(0.8 + 0.2 * n.bright0), 0.7);
    }
    void render(float* l, float* r, int n)
    {
        for (int i = 0; i < n && !life_.over(); ++i) {
            const float metal = 0.5f * metal_.next();
            // Computed once and shared by both sides. Calling onset_ or life_ again for the right
            // side would advance them twice per frame and halve the length.
            const float g = env_ * onset_.next() * velocity_ * life_.next();
            env_ *= decayCoef_;
            l[i] += lpL_.process(hpL_.process(0.7f * noiseL_.bipolar() + metal)) * g;
            r[i] += lpR_.process(hpR_.process(0.7f * noiseR_.bipolar() + metal)) * g;
        }
    }
    bool finished() const { return life_.over(); }

private:
    Lifetime life_;
    dm::Rng noiseL_, noiseR_;
    float velocity_;
    Metal metal_;
    Svf hpL_, hpR_, lpL_, lpR_;
    float env_ = 1.0f, decayCoef_ = coef(1.1);
    Onset onset_{0.001};
};

// Noise through a band-pass that sweeps from bright0 to bright1 across the gate, swelling to the end.
class RiserVoice {
public:
    struct Patch {};
    RiserVoice(const Patch&, const Note& n, uint64_t seed)
        : note_(n), noiseL_(seed), noiseR_(seed + 104729), bpL_(FilterMode::BandPass), bpR_(FilterMode::BandPass)
    {
    }
    void render(float* l, float* r, int n)
    {
        const int64_t fade = frames(0.02);
        // The note's own length ends this voice, with no release after it. A zero-length note
        // renders nothing and is finished at once.
        for (int i = 0; i < n && age_ < note_.length; ++i, ++age_) {
            if (age_ % kControlInterval == 0) {
                const double hz = brightnessToHz(brightnessAt(age_, note_));
                bpL_.setup(hz, 2.5);
                // Three percent higher on the right, so the two sweeps do not coincide.
                bpR_.setup(hz * 1.03, 2.5);
            }
            const float f = gateFraction(age_, note_);
            const int64_t left = note_.length - age_;
            // Fades the last 882 frames, since the swell is at its loudest just where the note
            // stops. A note shorter than that is in its fade from the start.
            const float end = left < fade ? static_cast<float>(left) / fade : 1.0f;
            // Squaring the gate fraction holds the swell back: the gain is 0.25 at the halfway
            // point.
            const float g = f * f * end * note_.velocity;
            l[i] += bpL_.process(noiseL_.bipolar()) * g;
            r[i] += bpR_.process(noiseR_.bipolar()) * g;
        }
    }
    bool finished() const { return age_ >= note_.length; }

private:
    Note note_;
    dm::Rng noiseL_, noiseR_;
    Svf bpL_, bpR_;
    int64_t age_ = 0;
};

// ---- pitched voices ---------------------------------------------------------

// Five detuned saws spread across the stereo field, through a slowly moving low-pass.
class PadVoice {
public:
    struct Patch {};
    PadVoice(const Patch&, const Note& n, uint64_t seed)
        : note_(n), amp_({1.4f, 1.5f, 0.8f, 2.8f}), lpL_(FilterMode::LowPass), lpR_(FilterMode::LowPass)
    {
        // Pairs with kPan index by index. The outer saws lie wide apart and the inner pair is
        // crossed, so both sides hold sharp and flat voices.
        static constexpr std::array<double, kSaws> kCents = {-16.0, -7.0, 0.0, 7.0, 16.0};
        static constexpr std::array<float, kSaws> kPan = {-0.8f, 0.4f, 0.0f, -0.4f, 0.8f};
        dm::Rng rng(seed);
        const double hz = dm::midiToHz(n.pitch);
        for (int i = 0; i < kSaws; ++i) {
            saws_[i] = Oscillator(Wave::Saw);
            saws_[i].setFrequency(hz * dm::exp2(kCents[i] / 1200.0));
            // Scattered start phases keep the five saws from lining up at the start of the note.
            saws_[i].setPhase(rng.unit());
            const PanGains g = panGains(kPan[i]);
            gainL_[i] = g.left * (1.0f / kSaws);
            gainR_[i] = g.right * (1.0f / kSaws);
        }
        lfo_ = rng.unit();
        // A new envelope is idle and reports done, so without this the voice would render nothing
        // and be removed.
        amp_.gateOn();
    }
    void render(float* l, float* r, int n)
    {
        for (int i = 0; i < n && !amp_.done(); ++i, ++age_) {
            // Fires once, as the age passes the gate's end; the loop then runs on through the
            // release until the envelope is idle.
            if (age_ == note_.length)
                amp_.gateOff();
            if (age_ % kControlInterval == 0) {
                lfo_ += kControlInterval * 0.09 / kSampleRate;
                // The slow sine, at 0.09 Hz, moves brightness by 0.04 either way, which is about a
                // third of an octave of cutoff.
                const double hz = brightnessToHz(brightnessAt(age_, note_) + 0.04 * dm::sinTurns(lfo_));
                lpL_.setup(hz, 0.8);
                lpR_.setup(hz, 0.8);
            }
            float sl = 0.0f, sr = 0.0f;
            for (int k = 0; k < kSaws; ++k) {
                const float s = saws_[k].next();
                sl += s * gainL_[k];
                sr += s * gainR_[k];
            }
            const float g = amp_.next() * note_.velocity;
            l[i] += lpL_.process(sl) * g;
            r[i] += lpR_.process(sr) * g;
        }
    }
    bool finished() const { return amp_.done(); }

private:
    static constexpr int kSaws = 5;
    Note note_;
    Adsr amp_;
    Svf lpL_, lpR_;
    std::array<Oscillator, kSaws> saws_;
    std::array<float, kSaws> gainL_{}, gainR_{};
    double lfo_ = 0.0;
    int64_t age_ = 0;
};

// Saw and square through a low-pass snapped open by a fast envelope.
class PluckVoice {
public:
    struct Patch {};
    PluckVoice(const Patch&, const Note& n, uint64_t)
        : note_(n), amp_({0.002f, 0.35f, 0.12f, 0.15f}), lp_(FilterMode::LowPass), pan_(panGains(n.pan))
    {
        const double hz = dm::midiToHz(n.pitch);
        saw_.setFrequency(hz);
        // About 5 cents sharp of the saw, enough for a slow beating between them.
        square_.setFrequency(hz * 1.003);
        amp_.gateOn();
    }
    void render(float* l, float* r, int n)
    {
        for (int i = 0; i < n && !amp_.done(); ++i, ++age_) {
            if (age_ == note_.length)
                amp_.gateOff();
            if (age_ % kControlInterval == 0) {
                // The snap opens the filter by up to three octaves, but never into the top octave, where it would only
                // hiss.
                lp_.setup(std::min(kMaxCutoff, brightnessToHz(brightnessAt(age_, note_)) * dm::exp2(3.0 * env_)), 2.2);
            }
            env_ *= envCoef_;
            const float s = lp_.process(0.6f * saw_.next() + 0.4f * square_.next()) * amp_.next() * note_.velocity;
            l[i] += s * pan_.left;
            r[i] += s * pan_.right;
        }
    }
    bool finished() const { return amp_.done(); }

private:
    // Applied after the snap: brightness 0.6 gives about 1.7 kHz, the snap would lift that to 13.4
    // kHz, and the result is held at 9 kHz.
    static constexpr double kMaxCutoff = 9000.0;
    Note note_;
    Adsr amp_;
    Svf lp_;
    PanGains pan_;
    Oscillator saw_{Wave::Saw}, square_{Wave::Square};
    float env_ = 1.0f, envCoef_ = coef(0.1);
    int64_t age_ = 0;
};

// Two-operator FM with an inharmonic modulator whose index dies away: glassy bells.
class BellVoice {
public:
    struct Patch {};
    // High notes get a smaller index so that their sidebands stay below Nyquist.
    BellVoice(const Patch&, const Note& n, uint64_t)
        : note_(n), amp_({0.002f, 3.0f, 0.0f, 1.2f}), pan_(panGains(n.pan)),
          carrierStep_(phaseIncrement(dm::midiToHz(n.pitch))),
          modulatorStep_(phaseIncrement(3.5 * dm::midiToHz(n.pitch))),
          index_(static_cast<float>((1.0 + 2.5 * n.bright0) * std::min(1.0, 1000.0 / dm::midiToHz(n.pitch))))
    {
        amp_.gateOn();
    }
    void render(float* l, float* r, int n)
    {
        // Converts radians to the 32-bit phase scale, where one full turn is 2^32.
        constexpr double kPhasePerRadian = 4294967296.0 / (2.0 * dm::kPi);
        for (int i = 0; i < n && !amp_.done(); ++i, ++age_) {
            if (age_ == note_.length)
                amp_.gateOff();
            const double offset = static_cast<double>(sineOfPhase(modulator_) * index_) * kPhasePerRadian;
            // Goes through int64_t because the offset may be negative, and converting a negative
            // double straight to unsigned is undefined. An index of 3.5 also peaks near 2.4e9,
            // beyond a signed 32-bit value. The final narrowing wraps modulo one turn, as phase
            // should.
            const float s = sineOfPhase(carrier_ + static_cast<uint32_t>(static_cast<int64_t>(offset))) * amp_.next() *
                            note_.velocity;
            carrier_ += carrierStep_;
            modulator_ += modulatorStep_;
            index_ *= indexCoef_;
            l[i] += s * pan_.left;
            r[i] += s * pan_.right;
        }
    }
    bool finished() const { return amp_.done(); }

private:
    Note note_;
    Adsr amp_;
    PanGains pan_;
    uint32_t carrier_ = 0, modulator_ = 0, carrierStep_, modulatorStep_;
    float index_, indexCoef_ = coef(0.5);
    int64_t age_ = 0;
};

// Runs any number of overlapping notes of one voice type. Voice must offer a Patch type, a
// constructor from patch, note and seed, render that adds to the buffers, and finished.
template <class Voice>
class Poly final : public Instrument {
public:
    Poly(const typename Voice::Patch& patch, uint64_t seed) : patch_(patch), seed_(seed) {}
    // The seed rises with each note, so repeated hits get different noise, while the same sequence
    // of notes gives the same seeds again.
    void noteOn(const Note& note) override { voices_.emplace_back(patch_, note, seed_++); }
    void render(float* l, float* r, int n) override
    {
        for (auto& v : voices_)
            v.render(l, r, n);
        // Finished voices go only after the block is rendered, so active() turns false after the
        // render call in which the last one ends.
        voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.finished(); }),
                      voices_.end());
    }
    bool active() const override { return !voices_.empty(); }

private:
    typename Voice::Patch patch_;
    uint64_t seed_;
    std::vector<Voice> voices_;
};

// ---- mono voices: a new note takes over the sounding one without restarting from silence ----

// Saw plus a sub-octave sine through an enveloped low-pass and a little saturation.
class Bass final : public Instrument {
public:
    void noteOn(const Note& n) override
    {
        note_ = n;
        // Restarting the age also cancels the old note's pending gate-off, since render compares
        // it with the new note's length.
        age_ = 0;
        const double hz = dm::midiToHz(n.pitch);
        saw_.setFrequency(hz);
        sub_.setFrequency(hz * 0.5);
        env_ = 1.0f;
        // The attack climbs from the current level, so a note taken over at the 0.75 sustain does
        // not dip to silence first.
        amp_.gateOn();
    }
    void render(float* l, float* r, int n) override
    {
        for (int i = 0; i < n && !amp_.done(); ++i, ++age_) {
            if (age_ == note_.length)
                amp_.gateOff();
            // True on a new note's first frame, so the filter opens at once. The envelope lifts
            // the cutoff by up to 2.5 octaves, a factor of about 5.7.
            if (age_ % kControlInterval == 0)
                lp_.setup(brightnessToHz(brightnessAt(age_, note_)) * dm::exp2(2.5 * env_), 1.3);
            env_ *= envCoef_;
            velocity_ += (note_.velocity - velocity_) * kVelocityGlide;
            const float x = 0.55f * saw_.next() + 0.8f * sub_.next();
            const float s = dm::softClip(1.5f * lp_.process(x)) * amp_.next() * velocity_;
            l[i] += s;
            r[i] += s;
        }
    }
    bool active() const override { return !amp_.done(); }

private:
    static constexpr float kVelocityGlide = 0.005f;  // about 5 ms, so a louder note never steps
    Note note_{};
    int64_t age_ = 0;
    Oscillator saw_{Wave::Saw}, sub_{Wave::Sine};
    Svf lp_{FilterMode::LowPass};
    Adsr amp_{{0.004f, 0.3f, 0.75f, 0.07f}};
    float env_ = 0.0f, envCoef_ = coef(0.15), velocity_ = 0.0f;
};

// Two detuned saws (one per side) over a square an octave down, gliding between
// legato notes, with a vibrato that fades in on long notes.
class Lead final : public Instrument {
public:
    void noteOn(const Note& n) override
    {
        // Jumps to the pitch only from silence. A note that arrives while the last one is held, or
        // still in its release, glides from the current pitch.
        if (amp_.done())
            pitch_ = n.pitch;
        note_ = n;
        age_ = 0;
        env_ = 1.0f;
        amp_.gateOn();
    }
    void render(float* l, float* r, int n) override
    {
        for (int i = 0; i < n && !amp_.done(); ++i, ++age_) {
            if (age_ == note_.length)
                amp_.gateOff();
            // Must run before the oscillators do: noteOn sets no frequencies and relies on this
            // call at age 0.
            if (age_ % kControlInterval == 0)
                control();
            env_ *= envCoef_;
            velocity_ += (note_.velocity - velocity_) * 0.005f;
            const float sub = 0.3f * square_.next();
            const float g = amp_.next() * velocity_;
            l[i] += lpL_.process(0.5f * sawL_.next() + sub) * g;
            r[i] += lpR_.process(0.5f * sawR_.next() + sub) * g;
        }
    }
    bool active() const override { return !amp_.done(); }

private:
    // Updates everything that moves slower than a sample: glide, vibrato, oscillator pitches and
    // filter cutoffs.
    void control()
    {
        // Covers 1.2 percent of the remaining distance per step, so the approach slows down as it
        // nears the note. It works in semitones, so a leap sounds equally fast in any register.
        pitch_ += (note_.pitch - pitch_) * kGlide;
        vibrato_ += kControlInterval * 5.3 / kSampleRate;
        // No vibrato for the first 0.25 s, then a linear rise to 0.2 semitones at 0.75 s; at 0.5 s
        // it is 0.1. The clamp at zero covers the negative start.
        const double depth =
            std::min(1.0, std::max(0.0, (age_ - frames(0.25)) / static_cast<double>(frames(0.5)))) * 0.2;
        const double hz = dm::midiToHz(pitch_ + depth * dm::sinTurns(vibrato_));
        sawL_.setFrequency(hz * 0.9948);  // -9 cents
        sawR_.setFrequency(hz * 1.0052);  // +9 cents
        square_.setFrequency(hz * 0.5);
        const double cutoff = brightnessToHz(brightnessAt(age_, note_)) * dm::exp2(1.2 * env_);
        lpL_.setup(cutoff, 1.0);
        lpR_.setup(cutoff, 1.0);
    }

    static constexpr double kGlide = 0.012;  // per control step: a time constant of about 30 ms
    Note note_{};
    int64_t age_ = 0;
    double pitch_ = 69.0, vibrato_ = 0.0;
    Oscillator sawL_{Wave::Saw}, sawR_{Wave::Saw}, square_{Wave::Square};
    Svf lpL_{FilterMode::LowPass}, lpR_{FilterMode::LowPass};
    Adsr amp_{{0.01f, 0.5f, 0.7f, 0.35f}};
    float env_ = 0.0f, envCoef_ = coef(0.2), velocity_ = 0.0f;
};

}  // namespace

std::unique_ptr<Instrument> makeInstrument(Track track)
{
    static constexpr KickVoice::Patch kKick = {160.0, 48.0, 0.035, 0.3, 0.25, 1.8, 0.9};
    // The same kick voice made lower, slower and longer: the pitch takes 0.15 s instead of 0.035 s
    // to fall, and the sound lasts up to 4 s.
    static constexpr KickVoice::Patch kImpact = {110.0, 31.0, 0.15, 0.9, 0.2, 1.3, 4.0};
    // Spaces the tracks 1000 seeds apart, so neighbouring tracks draw on separate seeds for their
    // first 1000 notes. Bass and lead use no noise and take no seed.
    const uint64_t seed = 1000u * (static_cast<uint64_t>(track) + 1);
    switch (track) {
    case Track::Kick:
        return std::make_unique<Poly<KickVoice>>(kKick, seed);
    case Track::Impact:
        return std::make_unique<Poly<KickVoice>>(kImpact, seed);
    case Track::Snare:
        return std::make_unique<Poly<SnareVoice>>(SnareVoice::Patch{}, seed);
    case Track::Clap:
        return std::make_unique<Poly<ClapVoice>>(ClapVoice::Patch{}, seed);
    case Track::Hat:
        return std::make_unique<Poly<HatVoice>>(HatVoice::Patch{0.028, 0.15}, seed);
    case Track::OpenHat:
        return std::make_unique<Poly<HatVoice>>(HatVoice::Patch{0.2, 0.8}, seed);
    case Track::Crash:
        return std::make_unique<Poly<CrashVoice>>(CrashVoice::Patch{}, seed);
    case Track::Riser:
        return std::make_unique<Poly<RiserVoice>>(RiserVoice::Patch{}, seed);
    case Track::Pad:
        return std::make_unique<Poly<PadVoice>>(PadVoice::Patch{}, seed);
    case Track::Arp:
        return std::make_unique<Poly<PluckVoice>>(PluckVoice::Patch{}, seed);
    case Track::Bell:
        return std::make_unique<Poly<BellVoice>>(BellVoice::Patch{}, seed);
    case Track::Bass:
        return std::make_unique<Bass>();
    case Track::Lead:
        return std::make_unique<Lead>();
    // Count is not a playable track and leads to the null return. With no default label, compilers
    // that check enum switches can report a newly added track that lacks a case.
    case Track::Count:
        break;
    }
    return nullptr;
}

}  // namespace soundgen
