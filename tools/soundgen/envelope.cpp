#include "tools/soundgen/envelope.h"

#include "tools/soundgen/detmath.h"
#include "tools/soundgen/format.h"

namespace soundgen {
namespace {

// The curves aim this far beyond their goal (relative to a full swing); the time
// constant is chosen so that a full swing takes exactly the stated time.
constexpr double kOvershoot = 0.01;
constexpr double kLnFullSwing = 4.6151205168412594;  // ln((1 + kOvershoot) / kOvershoot) = ln 101

float curveCoefficient(float seconds)
{
    return static_cast<float>(dm::decayCoefficient(seconds / kLnFullSwing, kSampleRate));
}

}  // namespace

Adsr::Adsr(const AdsrShape& shape)
    : sustain_(shape.sustain), attackStep_(shape.attack > 0.0f ? 1.0f / (shape.attack * kSampleRate) : 1.0f),
      decayCoef_(curveCoefficient(shape.decay)), releaseCoef_(curveCoefficient(shape.release))
{
}

void Adsr::gateOn()
{
    stage_ = Stage::Attack;
}

void Adsr::gateOff()
{
    if (stage_ != Stage::Idle)
        stage_ = Stage::Release;
}

float Adsr::next()
{
    constexpr float overshoot = static_cast<float>(kOvershoot);
    switch (stage_) {
    case Stage::Idle:
    case Stage::Sustain:
        break;
    case Stage::Attack:
        value_ += attackStep_;
        if (value_ >= 1.0f) {
            value_ = 1.0f;
            stage_ = Stage::Decay;
        }
        break;
    case Stage::Decay: {
        const float target = sustain_ - overshoot * (1.0f - sustain_);
        value_ = target + (value_ - target) * decayCoef_;
        if (value_ <= sustain_) {
            value_ = sustain_;
            stage_ = Stage::Sustain;
        }
        break;
    }
    case Stage::Release:
        value_ = -overshoot + (value_ + overshoot) * releaseCoef_;
        if (value_ <= 0.0f) {
            value_ = 0.0f;
            stage_ = Stage::Idle;
        }
        break;
    }
    return value_;
}

}  // namespace soundgen
