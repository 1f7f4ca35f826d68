// Timeline dispatch, frame deltas, and the opening scene's envelopes, all without GL.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "scenes/scene1/scene1.h"
#include "scenes/scene2/scene2.h"
#include "scenes/timeline.h"
#include "shell/settings.h"
#include "tests/scenes/scene_test_support.h"

namespace {

// The states of the scenes under test, each set afresh by the test that uses it.
scene1::State state1;

}  // namespace

TEST(Timeline, EachRunStartsFromTheScenesLoadTimeStateBesideAnother)
{
    // A run that has played on leaves nothing to the next run in the process: the scenes' states
    // are each run's own, and the same steps give the same blocks.
    Timeline first;
    first.stepTo(60.0, 60.0);
    const scene2::State& played = static_cast<const scene2::Runtime&>(first.scene(1)).state;
    ASSERT_NE(played.foldAngleX, scene2::State{}.foldAngleX);

    Timeline second;
    const scene2::State& fresh = static_cast<const scene2::Runtime&>(second.scene(1)).state;
    EXPECT_EQ(fresh.foldAngleX, scene2::State{}.foldAngleX);
    EXPECT_EQ(fresh.brightness, scene2::State{}.brightness);
    second.stepTo(60.0, 60.0);
    EXPECT_TRUE(std::equal(std::begin(fresh.fpar.values), std::end(fresh.fpar.values), std::begin(played.fpar.values)));
    EXPECT_TRUE(std::equal(std::begin(fresh.screenPar.values), std::end(fresh.screenPar.values),
                           std::begin(played.screenPar.values)));
}

TEST(Timeline, WindowsAreStrictAtTheirEnds)
{
    struct Case {
        float t;
        int scene;
    };
    const Case cases[] = {
        {0.0f, 0},   {17.999f, 0},  {18.0f, 1},   {67.99f, 1},      {68.0f, 2},
        {115.0f, 3}, {149.0f, 4},   {160.0f, 5},  {185.0f, 6},      {247.0f, 7},
        {287.0f, 8}, {499.999f, 8}, {500.0f, -1}, {500.00003f, -1}, {600.001f, -1},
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

TEST(Scene1, CoursesAtASteadyFrameRate)
{
    const scene1::State& s = state1;
    const double fps = 1000.0;
    const float withinTwoFrames = 2.0f / fps;
    state1 = scene1::State{};
    expectCourse(updating(state1), 0.0f, 18.0f, fps,
                 {
                     {"letterbox open", [&](float) { return s.letterbox >= 0.7f; }, 3.5f, withinTwoFrames},
                     {"brightness full", [&](float) { return s.brightness >= 1.0f; }, 5.0f, withinTwoFrames},
                     {"ray decay passes 0", [&](float) { return s.rayDecay >= 0.0f; }, 5.0f, withinTwoFrames},
                     {"ray decay reaches 2", [&](float) { return s.rayDecay >= 2.0f; }, 15.0f, withinTwoFrames},
                     {"rays start going", [&](float) { return s.rayAmount < 1.0f; }, 6.0f, withinTwoFrames},
                     {"rays gone", [&](float) { return s.rayAmount <= 0.0f; }, 11.0f, withinTwoFrames},
                     {"mosaic on", [&](float) { return s.mosaicAmount == 1.0f; }, 16.5f, withinTwoFrames},
                     {"mosaic past 2000", [&](float) { return s.mosaicSize > 2000.0f; }, 17.77f, 0.01f},
                 },
                 {});
    // No clamping: each value passes its bound by at most one step and then stays.
    EXPECT_GE(s.letterbox, 0.7f);
    EXPECT_LT(s.letterbox, 0.7f + 0.2f / fps + 1e-6f);
    EXPECT_LT(s.brightness, 1.0f + 0.2f / fps + 1e-6f);
    EXPECT_EQ(s.rayAmount, 0.0f);
    EXPECT_GT(s.mosaicSize, 2000.0f);
    EXPECT_LT(s.mosaicSize, 2000.0f * (1.0f + 6.0f / fps));

    // Growth per frame is a plain step with the frame delta, so it depends on the frame rate:
    // at 60 fps it takes 80 steps of x1.1.
    state1 = scene1::State{};
    expectCourse(
        updating(state1), 0.0f, 18.0f, 60.0,
        {{"mosaic past 2000 at 60 fps", [&](float) { return s.mosaicSize > 2000.0f; }, 16.5f + 80.0f / 60.0f, 0.001f}},
        {});
}

TEST(Scene1, StrictBoundsAndOneLongStep)
{
    state1 = scene1::State{};
    scene1::update(state1, 0.0f, 0.0f);  // L = 0: no rule with lower bound 0 fires
    EXPECT_EQ(state1.brightness, 0.0f);
    EXPECT_EQ(state1.rayDecay, -1.0f);

    state1.brightness = 0.95f;
    scene1::update(state1, 5.0f, 0.5f);  // tested below 1 before the step, never clamped
    EXPECT_FLOAT_EQ(state1.brightness, 1.05f);
    scene1::update(state1, 5.5f, 0.5f);
    EXPECT_FLOAT_EQ(state1.brightness, 1.05f);

    state1.rayAmount = 0.5f;
    scene1::update(state1, 6.0f, 0.1f);  // exactly 6 is not after 6
    EXPECT_EQ(state1.rayAmount, 0.5f);
    scene1::update(state1, 16.5f, 0.1f);
    EXPECT_EQ(state1.mosaicAmount, 0.0f);
    scene1::update(state1, 16.6f, 0.1f);
    EXPECT_EQ(state1.rayAmount, 0.0f);
    EXPECT_EQ(state1.mosaicAmount, 1.0f);
    EXPECT_FLOAT_EQ(state1.mosaicSize, 1.6f);
}
