// Scenes 2, 3 and 4 without GL: envelope courses at a steady frame rate, the one-shot jolts and
// the per-frame jitter of the tunnel flight, and the uniform packing of every slot.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "scene2/scene2.h"
#include "scene3/scene3.h"
#include "scene4/scene4.h"
#include "scene_test_support.h"

namespace {

// Runs a scene from its load-time state on the grid of frame times j / fps that a steady run
// gives (its first frame gets the ordinary delta from the previous scene's last frame), calling
// probe(L) after every frame before `until` (demo time).
template <typename State, typename Probe>
void runOnTimelineGrid(State& state, SceneUpdate update, float start, float until, float fps, Probe probe)
{
    state = State{};
    FrameClock clock;
    for (long j = 1;; ++j) {
        const float t = static_cast<float>(j / static_cast<double>(fps));
        const float dt = clock.advance(t);
        if (t >= until)
            break;
        if (t < start)
            continue;
        update(t, dt);
        probe(t - start);
    }
}

// One point of an envelope's course: its value at the first frame with local time >= L.
template <typename State>
struct CoursePoint {
    float L;
    const char* name;
    float State::*envelope;
    float expected;
    float tolerance;
};

template <typename State>
void expectCourse(State& state, void (*update)(float, float), float start, float end,
                  std::initializer_list<CoursePoint<State>> points)
{
    std::vector<bool> seen(points.size());
    runOnTimelineGrid(state, update, start, end, 60.0f, [&](float L) {
        size_t i = 0;
        for (const CoursePoint<State>& point : points) {
            if (!seen[i] && L >= point.L) {
                EXPECT_NEAR(state.*point.envelope, point.expected, point.tolerance)
                    << point.name << " at L = " << L;
                seen[i] = true;
            }
            ++i;
        }
    });
    size_t i = 0;
    for (const CoursePoint<State>& point : points)
        EXPECT_TRUE(seen[i++]) << point.name << " never reached L = " << point.L;
}

}  // namespace

TEST(Scene2, CoursesAtASteadyFrameRate)
{
    using S = scene2::State;
    expectCourse<S>(scene2::state, scene2::update, 18.0f, 68.0f, {
        {0.0f, "brightness", &S::brightness, 0.0f, 0.0f},  // the first frame (L = 0) is black
        {2.5f, "brightness", &S::brightness, 1.0f, 0.01f},
        {8.4f, "foldAngleY", &S::foldAngleY, 0.107f, 0.003f},
        {8.85f, "foldAngleX", &S::foldAngleX, 6.438f, 0.003f},
        {10.2f, "camPitch", &S::camPitch, 0.0f, 0.02f},
        {13.1f, "foldAngleZ", &S::foldAngleZ, -0.739f, 0.003f},
        {15.95f, "foldOffsetX", &S::foldOffsetX, 0.465f, 0.003f},
        {16.2f, "foldAngleY", &S::foldAngleY, 0.227f, 0.003f},
        {16.4f, "camPitch", &S::camPitch, 0.0f, 0.02f},  // kept until the first jolt
        {17.49f, "shake", &S::shake, 0.0f, 0.001f},      // the first jolt has died out
        {18.5f, "foldAngleX", &S::foldAngleX, 6.09f, 0.003f},
        {18.6f, "shake", &S::shake, 0.0f, 0.001f},
        {19.1f, "foldAngleZ", &S::foldAngleZ, -0.333f, 0.003f},
        {36.9f, "brightness", &S::brightness, 1.0f, 0.01f},
        {39.7f, "camYaw", &S::camYaw, 3.141f, 0.05f},
        {40.8f, "foldOffsetX", &S::foldOffsetX, 0.297f, 0.003f},
        {49.98f, "foldAngleX", &S::foldAngleX, 5.83f, 0.003f},
        {49.98f, "foldAngleY", &S::foldAngleY, 0.49f, 0.005f},
        {49.98f, "foldAngleZ", &S::foldAngleZ, -0.333f, 0.003f},
        {49.98f, "shake", &S::shake, 0.065f, 0.002f},
        {49.98f, "brightness", &S::brightness, 180.0f, 5.0f},
        {49.98f, "lensStrength", &S::lensStrength, 1.9f, 0.005f},
    });
}

TEST(Scene2, EachJoltFiresOnceEvenWhenOneLongFramePassesBoth)
{
    scene2::State& s = scene2::state;
    const float start = scene2::Start;

    s = scene2::State{};
    scene2::update(start + 16.4f, 0.1f);
    scene2::update(start + 16.6f, 0.2f);
    EXPECT_FLOAT_EQ(s.shake, 0.05f - 0.05f * 0.2f);
    scene2::update(start + 16.8f, 0.2f);  // not set again
    EXPECT_FLOAT_EQ(s.shake, 0.05f - 0.05f * 0.4f);
    scene2::update(start + 17.6f, 0.8f);  // the second jolt
    EXPECT_FLOAT_EQ(s.shake, 0.05f - 0.05f * 0.8f);

    s = scene2::State{};
    scene2::update(start + 16.0f, 0.1f);
    scene2::update(start + 18.0f, 2.0f);  // passes 16.5 and 17.5 in one frame: both fire
    EXPECT_TRUE(s.firstJoltDone);
    EXPECT_TRUE(s.secondJoltDone);
    EXPECT_FLOAT_EQ(s.shake, 0.05f - 0.05f * 2.0f);  // set, then one long decay step, unclamped
    scene2::update(start + 18.1f, 0.1f);  // neither fires again; below 0 nothing moves it
    EXPECT_FLOAT_EQ(s.shake, 0.05f - 0.05f * 2.0f);
}

TEST(Scene2, JitterIsAddedPerFrameNotPerSecond)
{
    scene2::State& s = scene2::state;
    const float t = scene2::Start + 16.7f;
    const float L = t - scene2::Start;
    // One frame: the same addition whatever the frame delta (only the decay before it differs).
    for (float dt : {0.001f, 0.1f}) {
        s = scene2::State{};
        s.firstJoltDone = true;
        s.shake = 0.03f;
        const float yaw = s.camYaw;
        const float pitch = s.camPitch;
        scene2::update(t, dt);
        const float shake = 0.03f - 0.05f * dt;
        EXPECT_NEAR(s.camYaw - yaw, std::sin(80.0f * L) * shake, 1e-6f) << dt;
        EXPECT_NEAR(s.camPitch - pitch, std::sin(100.0f * L) * shake, 1e-6f) << dt;
    }

    // Over the two jolts the camera keeps a lasting offset that depends on the frame rate, and
    // the same frame times always give the same course.
    auto pitchAfterJolts = [&](float fps) {
        runOnTimelineGrid(s, scene2::update, scene2::Start, scene2::Start + 20.0f, fps, [](float) {});
        return s.camPitch;
    };
    const float at30 = pitchAfterJolts(30.0f);
    const float at120 = pitchAfterJolts(120.0f);
    EXPECT_EQ(pitchAfterJolts(30.0f), at30);
    EXPECT_GT(std::fabs(at30 - at120), 0.01f) << at30 << " " << at120;
}

TEST(Scene2, PacksEverySlot)
{
    const PackingWindow window;
    scene2::State& s = scene2::state;
    s = scene2::State{};
    s.foldOffsetX = 0.4f;
    s.camYaw = 1.5f;
    s.camPitch = 2.5f;
    s.foldAngleX = 6.2f;
    s.foldAngleY = 0.3f;
    s.foldAngleZ = -0.5f;
    s.brightness = 0.75f;
    s.lensStrength = 1.25f;
    const float L = 3.0f;  // only brightness has a rule here, and dt = 0 keeps it
    scene2::update(scene2::Start + L, 0.0f);
    const float fpar[20] = {
        0.4f, -0.21f, -1.045f, 0,
        1.5f, 2.5f, 0, 0.8f,
        6.2f, 0.3f, -0.5f, 0,
        1024, 576, 0, 1.2f * L,
        0, 0, -2.5f, 0,
    };
    const float screenPar[20] = {
        0, 0, 0, 0,
        0, 0, 0, 0,
        0, 1, 0, 0,
        1024, 576, 1.25f, 0.75f,
        0, 0, 0, 0,
    };
    expectBlock(s.fpar, fpar, "fpar");
    expectBlock(s.screenPar, screenPar, "screenPar");
}

TEST(Scene3, CoursesAtASteadyFrameRate)
{
    using S = scene3::State;
    expectCourse<S>(scene3::state, scene3::update, 68.0f, 115.0f, {
        {0.0f, "fractalGain", &S::fractalGain, 50.0f, 0.0f},  // L = 0 moves nothing
        {0.0f, "letterbox", &S::letterbox, 0.7f, 0.0f},
        {3.0f, "letterbox", &S::letterbox, 1.0f, 0.01f},
        {9.8f, "fractalGain", &S::fractalGain, 1.0f, 0.01f},
        {20.0f, "fractalGain", &S::fractalGain, 1.0f, 0.01f},
        {25.0f, "fractalGain", &S::fractalGain, 0.5f, 0.01f},
        {28.0f, "imageMix", &S::imageMix, 1.0f, 0.01f},
        {30.1f, "fractalGain", &S::fractalGain, 0.0f, 0.01f},
        {32.0f, "imageZoom", &S::imageZoom, 1.0f, 0.01f},
        {34.5f, "logoAlpha", &S::logoAlpha, 1.0f, 0.02f},
        {34.5f, "imageSwap", &S::imageSwap, 1.0f, 0.02f},
        {36.3f, "dispersion", &S::dispersion, 0.0f, 0.01f},
        {37.0f, "logoAlpha", &S::logoAlpha, 0.0f, 0.01f},
        {43.9f, "letterbox", &S::letterbox, 1.0f, 0.01f},
        {45.5f, "brightness", &S::brightness, 1.15f, 0.005f},
        {46.5f, "letterbox", &S::letterbox, 0.0f, 0.01f},
        {46.65f, "brightness", &S::brightness, 0.0f, 0.02f},
        {46.98f, "rayAmount", &S::rayAmount, 0.7f, 0.01f},
        {46.98f, "rayDecay", &S::rayDecay, -0.4f, 0.01f},
    });
}

TEST(Scene3, PacksEverySlot)
{
    const PackingWindow window;
    scene3::State& s = scene3::state;
    s = scene3::State{};
    s.fractalGain = 2.0f;
    s.imageMix = 0.25f;
    s.imageZoom = 0.5f;
    s.logoAlpha = 0.75f;
    s.imageSwap = 0.125f;
    s.rayAmount = 0.375f;
    s.dispersion = 0.625f;
    s.brightness = 1.5f;
    s.rayDecay = -0.25f;
    const float L = 10.0f;  // dt = 0: the rules that act here move nothing
    scene3::update(scene3::Start + L, 0.0f);
    const float fpar[20] = {
        2.0f, 0.25f, 0.5f, 10,
        0.75f, 0.125f, 0, 0,
        0, 0, 0, 0,
        1024, 576, 0, L,
        0, 0, 0, 0,
    };
    const float screenPar[20] = {
        0, 0, 0.375f, 0,
        0, 0, 0, 0,
        0, 0.625f, 0, 0,
        1024, 576, 1.5f, -0.25f,
        0, 0, 0, 0,
    };
    expectBlock(s.fpar, fpar, "fpar");
    expectBlock(s.screenPar, screenPar, "screenPar");
}

TEST(Scene4, CoursesAtASteadyFrameRate)
{
    using S = scene4::State;
    expectCourse<S>(scene4::state, scene4::update, 115.0f, 149.0f, {
        {0.0f, "letterbox", &S::letterbox, 0.0f, 0.0f},  // the first frame draws nothing
        {1.75f, "letterbox", &S::letterbox, 0.7f, 0.01f},
        {23.99f, "rayAmount", &S::rayAmount, 1.0f, 0.0f},
        {25.0f, "imageMix", &S::imageMix, 1.0f, 0.02f},
        {27.35f, "rayAmount", &S::rayAmount, 0.0f, 0.006f},
        {31.5f, "fade", &S::fade, 1.0f, 0.0f},
        {33.2f, "fade", &S::fade, 0.0f, 0.01f},
        {33.98f, "imageOffset", &S::imageOffset, -0.15f, 0.002f},
        {33.98f, "letterbox", &S::letterbox, 0.7f, 0.01f},
    });
}

TEST(Scene4, PacksEverySlot)
{
    const PackingWindow window;
    scene4::State& s = scene4::state;
    s = scene4::State{};
    s.imageMix = 0.25f;
    s.imageOffset = -0.125f;
    s.fade = 0.75f;
    s.rayAmount = 0.5f;
    const float L = 10.0f;  // dt = 0: the rules that act here move nothing
    scene4::update(scene4::Start + L, 0.0f);
    const float fpar[20] = {
        0.25f, -0.125f, 0.75f, 0,
        0, 0, 0, 0,
        0, 0, 0, 0,
        1024, 576, 0, (L + 12.8f) * 0.975f,
        0, 0, 0, 0,
    };
    const float screenPar[20] = {
        0, 0, 0.5f, 0,
        0, 0, 0, 0,
        0, 0, 0, 0,
        1024, 576, 0, L,
        0, 0, 0, 0,
    };
    expectBlock(s.fpar, fpar, "fpar");
    expectBlock(s.screenPar, screenPar, "screenPar");
}
