// Timeline dispatch, frame deltas, and the opening scene's envelopes and uniform packing, all
// without GL.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "scene1/scene1.h"
#include "scene_test_support.h"
#include "settings.h"
#include "timeline.h"

TEST(Timeline, WindowsAreStrictAtTheirEnds)
{
    struct Case {
        float t;
        int scene;
    };
    const Case cases[] = {
        {0.0f, 0},    {17.999f, 0}, {18.0f, 1},   {67.99f, 1},  {68.0f, 2},      {115.0f, 3},
        {149.0f, 4},  {160.0f, 5},  {185.0f, 6},  {247.0f, 7},  {287.0f, 8},     {499.999f, 8},
        {500.0f, -1}, {500.00003f, -1}, {600.001f, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sceneAt(c.t), c.scene) << c.t;
}

TEST(Timeline, FirstFrameDeltaIsItsWholeTime)
{
    FrameClock clock;
    EXPECT_FLOAT_EQ(clock.advance(0.004f), 0.004f);
    EXPECT_FLOAT_EQ(clock.advance(0.021f), 0.017f);
    EXPECT_FLOAT_EQ(clock.advance(18.0f), 17.979f);  // carries over scene changes
}

namespace {

// Runs the opening scene from its load-time state at a steady frame rate, calling probe after
// every frame.
void runScene1(float until, float fps, const std::function<void(float t)>& probe)
{
    scene1::state = scene1::State{};
    runSteady(scene1::update, 0.0f, until, fps, probe);
}

// First time at which a condition on the state holds.
float firstTime(float fps, const std::function<bool()>& condition)
{
    float found = -1.0f;
    runScene1(18.0f, fps, [&](float t) {
        if (found < 0.0f && condition())
            found = t;
    });
    return found;
}

}  // namespace

TEST(Scene1, CoursesAtASteadyFrameRate)
{
    const scene1::State& s = scene1::state;
    const float fps = 1000.0f;
    const float tolerance = 2.0f / fps;
    EXPECT_NEAR(firstTime(fps, [&] { return s.letterbox >= 0.7f; }), 3.5f, tolerance);
    EXPECT_NEAR(firstTime(fps, [&] { return s.brightness >= 1.0f; }), 5.0f, tolerance);
    EXPECT_NEAR(firstTime(fps, [&] { return s.rayDecay >= 0.0f; }), 5.0f, tolerance);
    EXPECT_NEAR(firstTime(fps, [&] { return s.rayDecay >= 2.0f; }), 15.0f, tolerance);
    EXPECT_NEAR(firstTime(fps, [&] { return s.rayAmount < 1.0f; }), 6.0f, tolerance);
    EXPECT_NEAR(firstTime(fps, [&] { return s.rayAmount <= 0.0f; }), 11.0f, tolerance);
    EXPECT_NEAR(firstTime(fps, [&] { return s.mosaicAmount == 1.0f; }), 16.5f, tolerance);
    EXPECT_NEAR(firstTime(fps, [&] { return s.mosaicSize > 2000.0f; }), 17.77f, 0.01f);
    // Growth per frame is a plain step with the frame delta, so it depends on the frame rate:
    // at 60 fps it takes 80 steps of x1.1.
    EXPECT_NEAR(firstTime(60.0f, [&] { return s.mosaicSize > 2000.0f; }), 16.5f + 80.0f / 60.0f, 0.001f);

    // No clamping: each value passes its bound by at most one step and then stays.
    runScene1(18.0f, fps, [](float) {});
    EXPECT_GE(s.letterbox, 0.7f);
    EXPECT_LT(s.letterbox, 0.7f + 0.2f / fps + 1e-6f);
    EXPECT_LT(s.brightness, 1.0f + 0.2f / fps + 1e-6f);
    EXPECT_EQ(s.rayAmount, 0.0f);
    EXPECT_GT(s.mosaicSize, 2000.0f);
    EXPECT_LT(s.mosaicSize, 2000.0f * (1.0f + 6.0f / fps));
}

TEST(Scene1, StrictBoundsAndOneLongStep)
{
    scene1::state = scene1::State{};
    scene1::update(0.0f, 0.0f);  // L = 0: no rule with lower bound 0 fires
    EXPECT_EQ(scene1::state.brightness, 0.0f);
    EXPECT_EQ(scene1::state.rayDecay, -1.0f);

    scene1::state.brightness = 0.95f;
    scene1::update(5.0f, 0.5f);  // tested below 1 before the step, never clamped
    EXPECT_FLOAT_EQ(scene1::state.brightness, 1.05f);
    scene1::update(5.5f, 0.5f);
    EXPECT_FLOAT_EQ(scene1::state.brightness, 1.05f);

    scene1::state.rayAmount = 0.5f;
    scene1::update(6.0f, 0.1f);  // exactly 6 is not after 6
    EXPECT_EQ(scene1::state.rayAmount, 0.5f);
    scene1::update(16.5f, 0.1f);
    EXPECT_EQ(scene1::state.mosaicAmount, 0.0f);
    scene1::update(16.6f, 0.1f);
    EXPECT_EQ(scene1::state.rayAmount, 0.0f);
    EXPECT_EQ(scene1::state.mosaicAmount, 1.0f);
    EXPECT_FLOAT_EQ(scene1::state.mosaicSize, 1.6f);
}

TEST(Scene1, PacksEverySlot)
{
    const PackingWindow window;
    scene1::state = scene1::State{};
    scene1::state.rayAmount = 0.25f;
    scene1::state.mosaicAmount = 0.5f;
    scene1::state.mosaicSize = 3.0f;
    scene1::state.rayDecay = 1.5f;
    scene1::state.brightness = 0.75f;
    const float L = 3.0f;
    scene1::update(L, 0.0f);
    const float fpar[20] = {
        static_cast<float>(std::sin(1.5) / 3 + 0.5), static_cast<float>(std::sin(3.0) / 3 + 0.5), 0, 0,
        0, 0, 0, 0,
        0, 0, 0, 0,
        1024, 576, 0, L,
        0, 0, 5, 0,
    };
    const float screenPar[20] = {
        0, 0, 0.25f, 0,
        0, 0, 0, 0,
        0.5f, 0, 0, 0,
        1024, 576, 0, L,
        3, 3, 1.5f, 0.75f,
    };
    expectBlock(scene1::state.fpar, fpar, "fpar");
    expectBlock(scene1::state.screenPar, screenPar, "screenPar");
}
