#pragma once
// Shared effects and the master chain: reverb, ping-pong delay, sidechain ducking,
// DC blocking and a look-ahead peak limiter. All process blocks of frames in place
// or into caller buffers and keep their state between blocks.
#include <array>
#include <cstdint>
#include <vector>

namespace soundgen {

// Feedback delay network of eight damped lines mixed by a Hadamard matrix, fed
// through short all-pass diffusers.
class Reverb {
public:
    Reverb(double decaySeconds, double dampingHz);
    // Reads inL/inR and writes the wet signal to outL/outR.
    void process(const float* inL, const float* inR, float* outL, float* outR, int n);

private:
    static constexpr int kLines = 8;
    struct Line {
        std::vector<float> buffer;
        int pos = 0;
        float feedback = 0.0f, damp = 0.0f;
    };
    struct AllPass {
        std::vector<float> buffer;
        int pos = 0;
        float process(float x);
    };
    std::array<Line, kLines> lines_;
    std::array<AllPass, 4> diffusers_;  // two per input side
    std::vector<float> predelayL_, predelayR_;
    int predelayPos_ = 0;
    float dampCoef_;
};

// Echoes that alternate between the sides, darker and thinner on every pass.
class PingPongDelay {
public:
    PingPongDelay(int delayFrames, float feedback);
    void process(const float* in, float* outL, float* outR, int n);

private:
    std::vector<float> left_, right_;
    int pos_ = 0;
    float feedback_;
    float lowL_ = 0.0f, lowR_ = 0.0f, highL_ = 0.0f, highR_ = 0.0f;
};

// Gain that dips on every kick and recovers: attack is a straight ramp, release exponential.
class Ducker {
public:
    Ducker(float depth, double attackSeconds, double releaseSeconds);
    void trigger(float strength);
    float next();

private:
    float depth_, attackStep_, releaseCoef_;
    float level_ = 0.0f, target_ = 0.0f;
    bool rising_ = false;
};

// One-pole high-pass at a few hertz.
class DcBlocker {
public:
    float process(float x);

private:
    double x1_ = 0.0, y1_ = 0.0;
};

// Stereo-linked limiter: the gain needed by each frame is held over the look-ahead
// window, released exponentially and then smoothed by a moving average of the same
// length, so it is already down when a peak passes, never exceeds the ceiling and never steps.
class Limiter {
public:
    Limiter(float ceiling, int lookahead, double releaseSeconds);
    int latency() const { return lookahead_ - 1; }
    void process(float* l, float* r, int n);

private:
    struct Queued {
        int64_t frame;
        float need;
    };
    float ceiling_;
    int lookahead_;
    float releaseCoef_;
    std::vector<float> delayL_, delayR_, held_;  // rings of lookahead_ frames
    int slot_ = 0;
    int64_t frame_ = 0;
    // Frames of the window whose needed gain increases from head to tail: the head is the minimum.
    std::vector<Queued> queue_;
    int head_ = 0, count_ = 0;
    double heldSum_;
    float released_ = 1.0f;
};

}  // namespace soundgen
