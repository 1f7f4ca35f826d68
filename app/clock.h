// The demo clock: seconds since the start tick, safe across the 32-bit millisecond wrap.
#pragma once
#include <cstdint>

inline float demoTime(uint32_t startTick, uint32_t nowTick)
{
    const uint32_t elapsed = nowTick - startTick;
    return static_cast<float>(static_cast<double>(elapsed)) * 0.001f;
}

// The presentation's clock with pause and seek. Until either is used, now() is exactly
// demoTime(start, tick): the origin is 0 and adding 0 changes no float.
class PresentationClock {
public:
    explicit PresentationClock(uint32_t startTick, float origin = 0.0f) : startTick_(startTick), origin_(origin) {}

    float now(uint32_t tick) const { return paused_ ? pausedAt_ : origin_ + demoTime(startTick_, tick); }
    bool paused() const { return paused_; }

    void pause(uint32_t tick)
    {
        pausedAt_ = now(tick);
        paused_ = true;
    }
    void resume(uint32_t tick) { restart(pausedAt_, tick); }
    // Jumps to `to`; a paused clock stays paused there.
    void seek(float to, uint32_t tick)
    {
        if (paused_)
            pausedAt_ = to;
        else
            restart(to, tick);
    }

private:
    void restart(float origin, uint32_t tick)
    {
        origin_ = origin;
        startTick_ = tick;
        paused_ = false;
    }

    uint32_t startTick_;
    float origin_;
    bool paused_ = false;
    float pausedAt_ = 0.0f;
};
