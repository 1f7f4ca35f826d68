#pragma once
// ADSR envelope. The attack is a straight ramp from wherever the level is (a retrigger
// never jumps); decay and release are exponential curves aimed slightly past their
// goal, so they arrive exactly, in finite time, without a step.
#include <cstdint>

namespace soundgen {

struct AdsrShape {
    float attack;   // seconds from 0 to 1
    float decay;    // seconds from 1 to sustain
    float sustain;  // level 0..1
    float release;  // seconds from 1 to 0
};

class Adsr {
public:
    explicit Adsr(const AdsrShape& shape);
    void gateOn();
    void gateOff();
    float next();
    float value() const { return value_; }
    bool done() const { return stage_ == Stage::Idle; }

private:
    enum class Stage { Idle, Attack, Decay, Sustain, Release };
    Stage stage_ = Stage::Idle;
    float value_ = 0.0f;
    float sustain_;
    float attackStep_;
    float decayCoef_, releaseCoef_;
};

}  // namespace soundgen
