// The demo clock: seconds since the start tick, safe across the 32-bit millisecond wrap.
#pragma once
#include <cstdint>

inline float demoTime(uint32_t startTick, uint32_t nowTick)
{
    const uint32_t elapsed = nowTick - startTick;
    return static_cast<float>(static_cast<double>(elapsed)) * 0.001f;
}
