/*
 * Processes audio frame by frame: a reverb built on a feedback delay network, an echo that
 * alternates between the sides, a gain dip fired by triggers, a filter against constant offset and
 * a look-ahead limiter. Each object carries its ring buffers and filter state from one call to the
 * next, so a stream can be split into blocks, provided they arrive in order. Times in seconds and
 * corners in hertz become per-sample coefficients through kSampleRate.
 */
#include "tools/soundgen/effects.h"

#include <algorithm>
#include <cmath>

#include "tools/soundgen/detmath.h"
#include "tools/soundgen/format.h"

namespace soundgen {
namespace {

// Coefficient of a one-pole low-pass with the given corner.
float onePole(double hz)
{
    return static_cast<float>(1.0 - dm::exp(-2.0 * dm::kPi * hz / kSampleRate));
}

}  // namespace

// ---- Reverb ------------------------------------------------------------------

float Reverb::AllPass::process(float x)
{
    // Feeding back +g and forward -g passes every frequency at equal strength and only smears it
    // in time. A single 1 comes out as -0.6, then 0.64 one buffer length later, then 0.384, and so
    // on.
    constexpr float g = 0.6f;
    const float delayed = buffer[pos];
    const float v = x + g * delayed;
    buffer[pos] = v;
    pos = pos + 1 == static_cast<int>(buffer.size()) ? 0 : pos + 1;
    return delayed - g * v;
}

Reverb::Reverb(double decaySeconds, double dampingHz)
    : predelayL_(882, 0.0f), predelayR_(882, 0.0f), dampCoef_(onePole(dampingHz))
{
    // The lengths all differ, so the lines' echoes do not fall together. Longer lines get a
    // smaller feedback below, which makes them all die away at the same rate.
    static constexpr std::array<int, kLines> kLengths = {1913, 2203, 2477, 2719, 3011, 3299, 3583, 3907};
    static constexpr std::array<int, 4> kDiffusers = {142, 379, 151, 397};
    for (int i = 0; i < kLines; ++i) {
        lines_[i].buffer.assign(kLengths[i], 0.0f);
        // -60 dB after decaySeconds: gain per pass = 10^(-3 * length / (rate * decay)).
        lines_[i].feedback =
            static_cast<float>(dm::exp2(-3.0 * 3.3219280948873623 * kLengths[i] / (kSampleRate * decaySeconds)));
    }
    for (size_t i = 0; i < diffusers_.size(); ++i)
        diffusers_[i].buffer.assign(kDiffusers[i], 0.0f);
}

void Reverb::process(const float* inL, const float* inR, float* outL, float* outR, int n)
{
    const int predelay = static_cast<int>(predelayL_.size());
    for (int i = 0; i < n; ++i) {
        // The old sample is read before the new one overwrites it, which gives the full 882 frames
        // of predelay.
        const float xl = diffusers_[1].process(diffusers_[0].process(predelayL_[predelayPos_]));
        const float xr = diffusers_[3].process(diffusers_[2].process(predelayR_[predelayPos_]));
        predelayL_[predelayPos_] = inL[i];
        predelayR_[predelayPos_] = inR[i];
        predelayPos_ = predelayPos_ + 1 == predelay ? 0 : predelayPos_ + 1;

        std::array<float, kLines> o;
        for (int k = 0; k < kLines; ++k)
            o[k] = lines_[k].buffer[lines_[k].pos];
        // The outputs are tapped before the lines are mixed: even lines feed the left side, odd
        // ones the right.
        outL[i] = 0.3f * (o[0] - o[2] + o[4] - o[6]);
        outR[i] = 0.3f * (o[1] - o[3] + o[5] - o[7]);
        // Fast Walsh-Hadamard transform, scaled to stay energy preserving.
        for (int span = 1; span < kLines; span *= 2) {
            for (int k = 0; k < kLines; k += 2 * span) {
                for (int j = k; j < k + span; ++j) {
                    const float a = o[j], b = o[j + span];
                    o[j] = a + b;
                    o[j + span] = a - b;
                }
            }
        }
        constexpr float kScale = 0.35355339f;  // 1 / sqrt(8)
        for (int k = 0; k < kLines; ++k) {
            Line& line = lines_[k];
            // The low-pass sits inside the loop, so high frequencies lose a little more on every
            // pass and fade sooner than low ones.
            line.damp += (o[k] * kScale - line.damp) * dampCoef_;
            line.buffer[line.pos] = (k < kLines / 2 ? xl : xr) + line.feedback * line.damp;
            line.pos = line.pos + 1 == static_cast<int>(line.buffer.size()) ? 0 : line.pos + 1;
        }
    }
}

// ---- PingPongDelay -------------------------------------------------------------

PingPongDelay::PingPongDelay(int delayFrames, float feedback)
    : left_(delayFrames, 0.0f), right_(delayFrames, 0.0f), feedback_(feedback)
{
}

// The input enters the left line only, the left line feeds the right, and the right returns to the
// left through the feedback. With feedback 0.5 and the filters aside, a 1 is heard left at 1,
// right at 1, left at 0.5, right at 0.5, one delay length apart.
void PingPongDelay::process(const float* in, float* outL, float* outR, int n)
{
    static const float kLow = onePole(4500.0), kHigh = onePole(250.0);
    const int size = static_cast<int>(left_.size());
    for (int i = 0; i < n; ++i) {
        const float yl = left_[pos_], yr = right_[pos_];
        // Subtracting the slow follower from the low-passed signal leaves a band of about 250 to
        // 4500 Hz, so repeats get thinner and no constant offset builds up.
        lowL_ += (yl - lowL_) * kLow;
        highL_ += (lowL_ - highL_) * kHigh;
        lowR_ += (yr - lowR_) * kLow;
        highR_ += (lowR_ - highR_) * kHigh;
        left_[pos_] = in[i] + feedback_ * (lowR_ - highR_);
        right_[pos_] = lowL_ - highL_;
        pos_ = pos_ + 1 == size ? 0 : pos_ + 1;
        outL[i] = yl;
        outR[i] = yr;
    }
}

// ---- Ducker ----------------------------------------------------------------------

Ducker::Ducker(float depth, double attackSeconds, double releaseSeconds)
    : depth_(depth), attackStep_(static_cast<float>(1.0 / (attackSeconds * kSampleRate))),
      releaseCoef_(static_cast<float>(dm::decayCoefficient(releaseSeconds, kSampleRate)))
{
}

void Ducker::trigger(float strength)
{
    // The cap keeps the gain from falling below 1 - depth. A trigger no stronger than the present
    // level starts no rise, and the release simply goes on.
    target_ = std::min(1.0f, strength);
    rising_ = level_ < target_;
}

float Ducker::next()
{
    if (rising_) {
        // The attack is a straight ramp timed for a full rise from 0 to 1, so weaker triggers peak
        // sooner; the release is exponential.
        level_ += attackStep_;
        if (level_ >= target_) {
            level_ = target_;
            rising_ = false;
        }
    } else {
        level_ *= releaseCoef_;
    }
    return 1.0f - depth_ * level_;
}

// ---- DcBlocker ---------------------------------------------------------------------

float DcBlocker::process(float x)
{
    constexpr double kPole = 1.0 - 2.0 * dm::kPi * 5.0 / kSampleRate;  // corner at 5 Hz
    // A constant input makes x - x1_ zero, so the output decays to nothing, while a pole just
    // below 1 leaves higher frequencies almost untouched.
    const double y = x - x1_ + kPole * y1_;
    x1_ = x;
    y1_ = y;
    return static_cast<float>(y);
}

// ---- Limiter ------------------------------------------------------------------------

Limiter::Limiter(float ceiling, int lookahead, double releaseSeconds)
    : ceiling_(ceiling), lookahead_(lookahead),
      releaseCoef_(static_cast<float>(dm::decayCoefficient(releaseSeconds, kSampleRate))), delayL_(lookahead, 0.0f),
      delayR_(lookahead, 0.0f), held_(lookahead, 1.0f), queue_(lookahead), heldSum_(lookahead)
{
}

// Each frame leaves window - 1 frames late, scaled by the average of the last `window` held gains.
// Each of those is at most the minimum over a window that includes the leaving frame, so the
// average cannot exceed what that frame needs, and the gain still moves without steps. The
// lookahead must be at least 1.
void Limiter::process(float* l, float* r, int n)
{
    const int window = lookahead_;
    const auto wrap = [window](int i) { return i >= window ? i - window : i; };
    for (int i = 0; i < n; ++i, ++frame_) {
        const float peak = std::max(std::fabs(l[i]), std::fabs(r[i]));
        const float need = peak > ceiling_ ? ceiling_ / peak : 1.0f;

        // Minimum of `need` over the last `window` frames; at most one frame ages out per step.
        if (count_ > 0 && queue_[head_].frame <= frame_ - window) {
            head_ = wrap(head_ + 1);
            --count_;
        }
        // An older entry with an equal or larger need can never be the minimum again, because the
        // new one outlives it. Needs therefore rise from the head: 0.5, 0.8, 1.0 followed by 0.7
        // leaves 0.5, 0.7.
        while (count_ > 0 && queue_[wrap(head_ + count_ - 1)].need >= need)
            --count_;
        queue_[wrap(head_ + count_)] = {frame_, need};
        ++count_;
        const float windowMin = queue_[head_].need;

        // The gain drops at once to the window's minimum but climbs back towards 1 exponentially.
        released_ = std::min(windowMin, released_ + (1.0f - released_) * (1.0f - releaseCoef_));
        // The slot still holds the gain from `window` frames ago, so swapping it keeps the sum
        // current without adding up the whole window. The sum starts at lookahead to match held_,
        // which starts as all ones.
        heldSum_ += static_cast<double>(released_) - held_[slot_];
        held_[slot_] = released_;
        const auto gain = static_cast<float>(heldSum_ / window);

        delayL_[slot_] = l[i];
        delayR_[slot_] = r[i];
        slot_ = wrap(slot_ + 1);  // now the oldest frame, window - 1 frames behind the newest
        l[i] = delayL_[slot_] * gain;
        r[i] = delayR_[slot_] * gain;
    }
}

}  // namespace soundgen
