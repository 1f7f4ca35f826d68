// Scenes 2, 3 and 4 without GL: envelope courses at a steady frame rate, the one-shot jolts and
// the per-frame jitter of the tunnel flight.
#include <gtest/gtest.h>

#include <cmath>

#include "scenes/scene2/scene2.h"
#include "scenes/scene3/scene3.h"
#include "scenes/scene4/scene4.h"
#include "tests/scenes/scene_test_support.h"

namespace {

// The states of the scenes under test, each set afresh by the test that uses it.
scene2::State state2;
scene3::State state3;
scene4::State state4;

}  // namespace

TEST(Scene2, CoursesAtASteadyFrameRate)
{
    const scene2::State& s = state2;
    state2 = scene2::State{};
    expectCourse(
        updating(state2), 18.0f, 68.0f, 60.0, {},
        {
            {"brightness", 0.0f, [&] { return s.brightness; }, 0.0f, 0.0f},  // the first frame (L = 0) is black
            {"brightness", 2.5f, [&] { return s.brightness; }, 1.0f, 0.01f},
            {"foldAngleY", 8.4f, [&] { return s.foldAngleY; }, 0.107f, 0.003f},
            {"foldAngleX", 8.85f, [&] { return s.foldAngleX; }, 6.438f, 0.003f},
            {"camPitch", 10.2f, [&] { return s.camPitch; }, 0.0f, 0.02f},
            {"foldAngleZ", 13.1f, [&] { return s.foldAngleZ; }, -0.739f, 0.003f},
            {"foldOffsetX", 15.95f, [&] { return s.foldOffsetX; }, 0.465f, 0.003f},
            {"foldAngleY", 16.2f, [&] { return s.foldAngleY; }, 0.227f, 0.003f},
            {"camPitch", 16.4f, [&] { return s.camPitch; }, 0.0f, 0.02f},  // kept until the first jolt
            {"shake", 17.49f, [&] { return s.shake; }, 0.0f, 0.001f},      // the first jolt has died out
            {"foldAngleX", 18.5f, [&] { return s.foldAngleX; }, 6.09f, 0.003f},
            {"shake", 18.6f, [&] { return s.shake; }, 0.0f, 0.001f},
            {"foldAngleZ", 19.1f, [&] { return s.foldAngleZ; }, -0.333f, 0.003f},
            {"brightness", 36.9f, [&] { return s.brightness; }, 1.0f, 0.01f},
            {"camYaw", 39.7f, [&] { return s.camYaw; }, 3.141f, 0.05f},
            {"foldOffsetX", 40.8f, [&] { return s.foldOffsetX; }, 0.297f, 0.003f},
            {"foldAngleX", 49.98f, [&] { return s.foldAngleX; }, 5.83f, 0.003f},
            {"foldAngleY", 49.98f, [&] { return s.foldAngleY; }, 0.49f, 0.005f},
            {"foldAngleZ", 49.98f, [&] { return s.foldAngleZ; }, -0.333f, 0.003f},
            {"shake", 49.98f, [&] { return s.shake; }, 0.065f, 0.002f},
            {"brightness", 49.98f, [&] { return s.brightness; }, 180.0f, 5.0f},
            {"lensStrength", 49.98f, [&] { return s.lensStrength; }, 1.9f, 0.005f},
        },
        FrameTimes::OnTimelineGrid);
}

TEST(Scene2, EachJoltFiresOnceEvenWhenOneLongFramePassesBoth)
{
    scene2::State& s = state2;
    const float start = scene2::Start;

    s = scene2::State{};
    scene2::update(state2, start + 16.4f, 0.1f);
    scene2::update(state2, start + 16.6f, 0.2f);
    EXPECT_FLOAT_EQ(s.shake, 0.05f - 0.05f * 0.2f);
    scene2::update(state2, start + 16.8f, 0.2f);  // not set again
    EXPECT_FLOAT_EQ(s.shake, 0.05f - 0.05f * 0.4f);
    scene2::update(state2, start + 17.6f, 0.8f);  // the second jolt
    EXPECT_FLOAT_EQ(s.shake, 0.05f - 0.05f * 0.8f);

    s = scene2::State{};
    scene2::update(state2, start + 16.0f, 0.1f);
    scene2::update(state2, start + 18.0f, 2.0f);  // passes 16.5 and 17.5 in one frame: both fire
    EXPECT_TRUE(s.firstJoltDone);
    EXPECT_TRUE(s.secondJoltDone);
    EXPECT_FLOAT_EQ(s.shake, 0.05f - 0.05f * 2.0f);  // set, then one long decay step, unclamped
    scene2::update(state2, start + 18.1f, 0.1f);     // neither fires again; below 0 nothing moves it
    EXPECT_FLOAT_EQ(s.shake, 0.05f - 0.05f * 2.0f);
}

TEST(Scene2, JitterIsAddedPerFrameNotPerSecond)
{
    scene2::State& s = state2;
    // At L = 16.75 only the decay of the shake and the jitter act on the camera: sin(80 L) and
    // sin(100 L) are 0.99387534 and -0.50649561, times the shake after its decay (0.03 less
    // 0.05 dt). A jitter scaled by the delta would vanish for dt = 0.
    struct Frame {
        float dt;
        float yawStep;
        float pitchStep;
    };
    for (const Frame& frame : {Frame{0.0f, 0.029816260f, -0.015194868f}, Frame{0.5f, 0.0049693767f, -0.0025324780f}}) {
        s = scene2::State{};
        s.firstJoltDone = true;
        s.shake = 0.03f;
        const float yaw = s.camYaw;
        const float pitch = s.camPitch;
        scene2::update(state2, scene2::Start + 16.75f, frame.dt);
        EXPECT_NEAR(s.camYaw - yaw, frame.yawStep, 1e-6f) << frame.dt;
        EXPECT_NEAR(s.camPitch - pitch, frame.pitchStep, 1e-6f) << frame.dt;
    }

    // Over the two jolts the camera keeps a lasting offset that depends on the frame rate, and
    // the same frame times always give the same course.
    auto pitchAfterJolts = [&](double fps) {
        s = scene2::State{};
        runOnTimelineGrid(updating(state2), scene2::Start, scene2::Start + 20.0f, fps, [](float) {});
        return s.camPitch;
    };
    const float at30 = pitchAfterJolts(30.0);
    const float at120 = pitchAfterJolts(120.0);
    EXPECT_EQ(pitchAfterJolts(30.0), at30);
    EXPECT_GT(std::fabs(at30 - at120), 0.01f) << at30 << " " << at120;
}

TEST(Scene3, CoursesAtASteadyFrameRate)
{
    const scene3::State& s = state3;
    state3 = scene3::State{};
    expectCourse(updating(state3), 68.0f, 115.0f, 60.0, {},
                 {
                     {"fractalGain", 0.0f, [&] { return s.fractalGain; }, 50.0f, 0.0f},  // L = 0 moves nothing
                     {"letterbox", 0.0f, [&] { return s.letterbox; }, 0.7f, 0.0f},
                     {"letterbox", 3.0f, [&] { return s.letterbox; }, 1.0f, 0.01f},
                     {"fractalGain", 9.8f, [&] { return s.fractalGain; }, 1.0f, 0.01f},
                     {"fractalGain", 20.0f, [&] { return s.fractalGain; }, 1.0f, 0.01f},
                     {"fractalGain", 25.0f, [&] { return s.fractalGain; }, 0.5f, 0.01f},
                     {"imageMix", 28.0f, [&] { return s.imageMix; }, 1.0f, 0.01f},
                     {"fractalGain", 30.1f, [&] { return s.fractalGain; }, 0.0f, 0.01f},
                     {"imageZoom", 32.0f, [&] { return s.imageZoom; }, 1.0f, 0.01f},
                     {"logoAlpha", 34.5f, [&] { return s.logoAlpha; }, 1.0f, 0.02f},
                     {"imageSwap", 34.5f, [&] { return s.imageSwap; }, 1.0f, 0.02f},
                     {"dispersion", 36.3f, [&] { return s.dispersion; }, 0.0f, 0.01f},
                     {"logoAlpha", 37.0f, [&] { return s.logoAlpha; }, 0.0f, 0.01f},
                     {"letterbox", 43.9f, [&] { return s.letterbox; }, 1.0f, 0.01f},
                     {"brightness", 45.5f, [&] { return s.brightness; }, 1.15f, 0.005f},
                     {"letterbox", 46.5f, [&] { return s.letterbox; }, 0.0f, 0.01f},
                     {"brightness", 46.65f, [&] { return s.brightness; }, 0.0f, 0.02f},
                     {"rayAmount", 46.98f, [&] { return s.rayAmount; }, 0.7f, 0.01f},
                     {"rayDecay", 46.98f, [&] { return s.rayDecay; }, -0.4f, 0.01f},
                 },
                 FrameTimes::OnTimelineGrid);
}

TEST(Scene4, CoursesAtASteadyFrameRate)
{
    const scene4::State& s = state4;
    state4 = scene4::State{};
    expectCourse(updating(state4), 115.0f, 149.0f, 60.0, {},
                 {
                     {"letterbox", 0.0f, [&] { return s.letterbox; }, 0.0f, 0.0f},  // the first frame draws nothing
                     {"letterbox", 1.75f, [&] { return s.letterbox; }, 0.7f, 0.01f},
                     {"rayAmount", 23.99f, [&] { return s.rayAmount; }, 1.0f, 0.0f},
                     {"imageMix", 25.0f, [&] { return s.imageMix; }, 1.0f, 0.02f},
                     {"rayAmount", 27.35f, [&] { return s.rayAmount; }, 0.0f, 0.006f},
                     {"fade", 31.5f, [&] { return s.fade; }, 1.0f, 0.0f},
                     {"fade", 33.2f, [&] { return s.fade; }, 0.0f, 0.01f},
                     {"imageOffset", 33.98f, [&] { return s.imageOffset; }, -0.15f, 0.002f},
                     {"letterbox", 33.98f, [&] { return s.letterbox; }, 0.7f, 0.01f},
                 },
                 FrameTimes::OnTimelineGrid);
}
