// Helpers for the scenes' CPU tests: steady runs through a window and their courses.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "render/scene.h"
#include "scenes/timeline.h"
#include "shell/settings.h"

using SceneUpdate = std::function<void(float t, float dt, ViewSize view)>;

// A scene's update (found beside its State) on a state the test holds.
template <typename State>
SceneUpdate updating(State& state)
{
    return [&state](float t, float dt, ViewSize view) { update(state, t, dt, view); };
}

// Runs a scene through its window at a steady frame rate, from the frame at local time 0 (which
// gets the ordinary delta of one frame), calling probe with the local time after every frame.
inline void runSteady(const SceneUpdate& update, float start, float end, double fps,
                      const std::function<void(float L)>& probe)
{
    FrameClock clock;
    clock.advance(static_cast<float>(start - 1.0 / fps));
    for (int frame = 0;; ++frame) {
        const float t = static_cast<float>(start + frame / fps);
        if (t >= end)
            break;
        update(t, clock.advance(t), ViewSize{});
        probe(t - start);
    }
}

// Runs a scene on the grid of frame times j / fps that a steady run of the whole demo gives (its
// first frame gets the ordinary delta from the previous scene's last frame), calling probe(L)
// after every frame before `end` (demo time).
inline void runOnTimelineGrid(const SceneUpdate& update, float start, float end, double fps,
                              const std::function<void(float L)>& probe)
{
    FrameClock clock;
    for (long j = 1;; ++j) {
        const float t = static_cast<float>(j / fps);
        const float dt = clock.advance(t);
        if (t >= end)
            break;
        if (t < start)
            continue;
        update(t, dt, ViewSize{});
        probe(t - start);
    }
}

// The first local time at which a condition on the state holds.
struct Crossing {
    const char* what;
    std::function<bool(float L)> holds;
    float at;
    float tolerance;
};

// A value at the first frame with local time >= at.
struct Sample {
    const char* what;
    float at;
    std::function<float()> value;
    float expected;
    float tolerance;
};

enum class FrameTimes { FromSceneStart, OnTimelineGrid };

// Runs a scene once through its window (from whatever state the caller set) and checks where its
// course crosses each bound and what it holds at each sample time.
inline void expectCourse(const SceneUpdate& update, float start, float end, double fps,
                         const std::vector<Crossing>& crossings, const std::vector<Sample>& samples,
                         FrameTimes times = FrameTimes::FromSceneStart)
{
    std::vector<float> found(crossings.size(), -1.0f);
    std::vector<float> sampled(samples.size(), NAN);
    std::vector<float> sampledAt(samples.size(), NAN);
    const auto probe = [&](float L) {
        for (size_t i = 0; i < crossings.size(); ++i)
            if (found[i] < 0.0f && crossings[i].holds(L))
                found[i] = L;
        for (size_t i = 0; i < samples.size(); ++i)
            if (std::isnan(sampled[i]) && L >= samples[i].at) {
                sampled[i] = samples[i].value();
                sampledAt[i] = L;
            }
    };
    if (times == FrameTimes::OnTimelineGrid)
        runOnTimelineGrid(update, start, end, fps, probe);
    else
        runSteady(update, start, end, fps, probe);
    for (size_t i = 0; i < crossings.size(); ++i)
        EXPECT_NEAR(found[i], crossings[i].at, crossings[i].tolerance) << crossings[i].what;
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_NEAR(sampled[i], samples[i].expected, samples[i].tolerance)
            << samples[i].what << " at L = " << sampledAt[i];
}
