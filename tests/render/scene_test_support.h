// Helpers for the scenes' CPU tests: steady runs through a window and block comparison.
#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "scene.h"
#include "settings.h"
#include "timeline.h"

using SceneUpdate = void (*)(float t, float dt);

// Runs a scene through its window at a steady frame rate, from the frame at local time 0 (which
// gets the ordinary delta of one frame), calling probe with the local time after every frame.
inline void runSteady(SceneUpdate update, float start, float end, double fps,
                      const std::function<void(float L)>& probe)
{
    FrameClock clock;
    clock.advance(static_cast<float>(start - 1.0 / fps));
    for (int frame = 0;; ++frame) {
        const float t = static_cast<float>(start + frame / fps);
        if (t >= end)
            break;
        update(t, clock.advance(t));
        probe(t - start);
    }
}

inline void expectBlock(const UniformBlock& block, const float (&expected)[20], const char* name)
{
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(block.values[i], expected[i]) << name << " index " << i;
}

// A 1024 x 576 window for the length of a test, so that slot 3 differs from the defaults.
struct PackingWindow {
    PackingWindow()
    {
        demoSettings.width = 1024;
        demoSettings.height = 576;
    }
    ~PackingWindow() { demoSettings = DemoSettings{}; }
};
