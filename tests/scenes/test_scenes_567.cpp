// Scenes 5, 6 and 7 without GL: envelope courses at a steady frame rate, the one-shot triggers
// and the cut.
#include <gtest/gtest.h>

#include <cmath>

#include "scenes/scene5/scene5.h"
#include "scenes/scene6/scene6.h"
#include "scenes/scene7/scene7.h"
#include "tests/scenes/scene_test_support.h"

namespace {

// The states of the scenes under test, each set afresh by the test that uses it.
scene5::State state5;
scene6::State state6;
scene7::State state7;

}  // namespace

namespace {

// At 1 ms a frame, the four-frame tolerance below comes to 0.004 s, tight enough to tell
// neighbouring envelope rules apart.
constexpr double Fps = 1000.0;
// Crossings are expected within four frames.
constexpr float Near = 4.0f / Fps;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scene 5

TEST(Scene5, CourseAtASteadyFrameRate)
{
    // The reset has to come before the run, because the other test of this scene leaves its flags
    // and values in the same object. The reference s follows that object, so the lambdas below
    // read the state as it stands after each frame.
    state5 = scene5::State{};
    const scene5::State& s = state5;
    // The first list gives times at which a condition comes true, the second gives values at a set
    // local time. Conditions such as L > 7 are needed where the value already meets the bound
    // earlier: logoMix is at 0 before it fades in. The jolt times follow from a split of 0.02 that
    // falls by 0.05 per second, so it takes 0.4 s and ends at 6.4 and 8.4.
    expectCourse(updating(state5), scene5::Start, 160.0f, Fps,
                 {
                     {"fade in", [&](float) { return s.fade >= 1.0f; }, 1.0f / 0.3f, Near},
                     {"logo in", [&](float) { return s.logoMix >= 1.0f; }, 6.2f, Near},
                     {"logo starts out", [&](float L) { return L > 7.0f && s.logoMix < 1.0f; }, 10.0f, Near},
                     {"logo out", [&](float L) { return L > 7.0f && s.logoMix <= 0.0f; }, 10.0f + 1.0f / 3.0f, Near},
                     {"year in", [&](float) { return s.yearMix >= 1.0f; }, 8.2f, Near},
                     {"first jolt", [&](float) { return s.colourSplit == 0.02f; }, 6.0f, Near},
                     {"first jolt over", [&](float L) { return L > 6.0f && s.colourSplit <= 0.0f; }, 6.4f, Near},
                     {"second jolt", [&](float L) { return L > 7.0f && s.colourSplit == 0.02f; }, 8.0f, Near},
                     {"second jolt over", [&](float L) { return L > 8.0f && s.colourSplit <= 0.0f; }, 8.4f, Near},
                 },
                 {
                     {"fade while fading out", 10.5f, [&] { return s.fade; }, 0.5f, 0.002f},
                     {"fade withinFourFrames the end", 10.99f, [&] { return s.fade; }, 0.01f, 0.002f},
                     {"zoom withinFourFrames the end", 10.99f, [&] { return s.zoom; }, 0.56f, 0.001f},
                     {"year stays", 10.99f, [&] { return s.yearMix; }, 1.0f, 6.0f / Fps},
                     {"split one step below 0", 10.99f, [&] { return s.colourSplit; }, -0.025f / Fps, 0.025f / Fps},
                 });
}

TEST(Scene5, EachJoltFiresOnceAlsoWhenOneFramePassesBoth)
{
    // A steady run sets the split exactly twice.
    state5 = scene5::State{};
    // Between jolts the split only falls or rests, so a rise from one frame to the next marks a
    // jolt. The first has died out by 6.4, well before the second at 8, so the two rises stay
    // separate.
    int jolts = 0;
    float previous = 0.0f;
    runSteady(updating(state5), scene5::Start, 160.0f, 60.0f, [&](float) {
        jolts += state5.colourSplit > previous;
        previous = state5.colourSplit;
    });
    EXPECT_EQ(jolts, 2);

    state5 = scene5::State{};
    scene5::update(state5, scene5::Start + 6.0f, 0.1f);  // exactly 6 is not after 6
    EXPECT_FALSE(state5.logoKickDone);
    EXPECT_EQ(state5.colourSplit, 0.0f);
    // The split is expected at exactly 0.02 despite the long delta, so the frame that sets it must
    // not also decay it: a decay after the set would leave 0.02 - 0.05 x 2.1 = -0.085.
    scene5::update(state5, scene5::Start + 8.1f, 2.1f);  // one long frame passes 6 and 8
    EXPECT_TRUE(state5.logoKickDone);
    EXPECT_TRUE(state5.yearKickDone);
    EXPECT_EQ(state5.colourSplit, 0.02f);
    scene5::update(state5, scene5::Start + 8.2f, 0.1f);  // neither fires again
    // One ordinary decay step of 0.05 x 0.1 takes 0.02 to 0.015; a jolt firing again would show as
    // 0.02.
    EXPECT_FLOAT_EQ(state5.colourSplit, 0.015f);
}

// ---------------------------------------------------------------------------------------------
// Scene 6

TEST(Scene6, CourseAtASteadyFrameRate)
{
    state6 = scene6::State{};
    const scene6::State& s = state6;
    // The rise takes 2.5 s at 0.4 per second, and the tolerance on the full value is one such
    // step. From 20 on the fade shrinks in proportion to itself, so at 24.99 it has decayed for
    // 4.99 s, to exp(-2.994), about 0.05.
    expectCourse(
        updating(state6), scene6::Start, 185.0f, Fps, {{"fade in", [&](float) { return s.fade >= 1.0f; }, 2.5f, Near}},
        {
            {"first frame stays black", 0.0f, [&] { return s.fade; }, 0.0f, 0.0f},
            {"full until 20", 19.99f, [&] { return s.fade; }, 1.0f, 0.4f / Fps},
            {"decay withinFourFrames the end", 24.99f, [&] { return s.fade; }, std::exp(-0.6f * 4.99f), 0.001f},
        });
}

// ---------------------------------------------------------------------------------------------
// Scene 7

TEST(Scene7, CourseAtASteadyFrameRate)
{
    state7 = scene7::State{};
    const scene7::State& s = state7;
    const float cut = scene7::CutTime;
    // Small steps on values withinFourFrames 1 lose precision in single precision: this slow course runs at
    // a lower frame rate.
    const double fps = 120.0;
    // Near belongs to 1000 fps and would be less than one frame here; four frames at 120 fps are
    // about 0.033 s.
    const float withinFourFrames = 4.0f / fps;
    // Expected values are worked out piece by piece from the rates. Brightness decays from 25 to
    // the cut at 27.5, reaching exp(-3.25), about 0.039, then climbs by 0.5 per second and is full
    // again about 1.92 s later. The fold size restarts from 0.87 at the cut, is near 0.93 at 29,
    // and from there gains 0.03 per second, which gives about 1.92 at 61.99.
    expectCourse(
        updating(state7), scene7::Start, 247.0f, fps,
        {
            {"brightness in", [&](float) { return s.brightness >= 1.0f; }, 2.5f, withinFourFrames},
            {"brightness back after the cut", [&](float L) { return L > cut && s.brightness >= 1.0f; },
             cut + (1.0f - std::exp(-1.3f * 2.5f)) / 0.5f, withinFourFrames},
            {"top greeting in", [&](float) { return s.greetFade1 >= 1.0f; }, 7.5f, withinFourFrames},
            {"top greeting out", [&](float L) { return L > 8.0f && s.greetFade1 <= 0.0f; }, 15.0f, withinFourFrames},
            {"middle greeting in", [&](float) { return s.greetFade2 >= 1.0f; }, 12.5f, withinFourFrames},
            {"middle greeting out", [&](float L) { return L > 13.0f && s.greetFade2 <= 0.0f; }, 20.0f,
             withinFourFrames},
            {"bottom greeting in", [&](float) { return s.greetFade3 >= 1.0f; }, 17.5f, withinFourFrames},
            {"bottom greeting out", [&](float L) { return L > 18.0f && s.greetFade3 <= 0.0f; }, 25.0f,
             withinFourFrames},
            {"fold size before the cut", [&](float) { return s.foldSize >= 1.1f; }, 20.0f, withinFourFrames},
            {"yaw before the cut", [&](float) { return s.camYaw <= 1.271f; }, (2.54f - 1.271f) / 0.05f,
             withinFourFrames},
            {"roll before the cut", [&](float) { return s.camRoll >= 1.774f; }, (1.774f - 1.16f) / 0.03f,
             withinFourFrames},
        },
        {
            {"pitch still rising at the cut", 27.49f, [&] { return s.camPitch; }, 0.198f + 0.07f * 27.49f, 0.001f},
            {"brightness sunk at the cut", 27.49f, [&] { return s.brightness; }, std::exp(-1.3f * 2.49f), 0.001f},
            {"camera still before the cut", 27.49f, [&] { return s.camX + s.camY + s.camZ; }, -2.6f + 2.6f + 2.3f,
             0.0f},
            {"fold size at 29", 28.99f, [&] { return s.foldSize; }, 0.87f + 0.04f * 1.49f, 0.001f},
            {"fold size withinFourFrames the end", 61.99f, [&] { return s.foldSize; }, 0.93f + 0.03f * 32.99f, 0.002f},
            {"camera height withinFourFrames the end", 61.99f, [&] { return s.camY; }, 0.75f * 34.49f - 13.329f,
             0.002f},
            {"brightness withinFourFrames the end", 61.99f, [&] { return s.brightness; }, std::exp(-1.5f * 3.99f),
             0.0002f},
        });
}

TEST(Scene7, CutsOnceOnTheFirstFrameAfter27_5)
{
    // At 60 fps from the start one frame falls on exactly 27.5.
    state7 = scene7::State{};
    const scene7::State& s = state7;
    // This is a copy, not a reference, so it keeps the last frame's values while s moves on.
    scene7::State previous = s;
    float previousL = 0.0f;
    int jumps = 0;
    // Both flags prove that the branches below were entered; without them a change in the frame
    // times could skip their checks unnoticed.
    bool sawExactCutTime = false;
    bool sawCutFrame = false;
    runSteady(updating(state7), scene7::Start, 247.0f, 60.0f, [&](float L) {
        // The cut takes the yaw from about 1.271 to about -0.304, while ordinary steps and the
        // wobble stay in the thousandths, so 0.1 separates the two.
        jumps += std::fabs(s.camYaw - previous.camYaw) > 0.1f;
        // Exact comparison works because 27.5 has an exact binary value and falls on frame 1650 at
        // 60 fps.
        if (L == scene7::CutTime) {  // steps 1, 2 and 4 wait; step 3 still runs
            sawExactCutTime = true;
            EXPECT_FALSE(s.cutDone);
            EXPECT_EQ(s.cubeX, previous.cubeX);
            EXPECT_EQ(s.cubeY, previous.cubeY);
            EXPECT_EQ(s.camY, 2.6f);
            EXPECT_GT(s.camPitch, previous.camPitch);
        } else if (s.cutDone && !previous.cutDone) {
            sawCutFrame = true;
            EXPECT_EQ(previousL, scene7::CutTime);
            EXPECT_FLOAT_EQ(s.cubeY, 3.6f);  // the camera height before the cut, plus 1
            // The cube is compared exactly because no wobble has reached it in the cut frame,
            // unlike the camera's yaw, pitch and depth below.
            EXPECT_EQ(s.cubeX, -2.7f);
            EXPECT_EQ(s.cubeZ, 3.186f);
            EXPECT_EQ(s.camX, -2.7f);
            EXPECT_EQ(s.camRoll, 0.526f);
            // The values set at the cut, each with its first wobble at L = 27.5167 added.
            EXPECT_NEAR(s.camYaw, -0.3040011f, 2e-6f);
            EXPECT_NEAR(s.camPitch, 1.3310617f, 2e-6f);
            EXPECT_NEAR(s.camZ, 3.1038437f, 2e-6f);
            // One frame of growth is already included: 0.87 + 0.03 / 60. The camera height
            // likewise is -13.329 + 0.75 / 60.
            EXPECT_FLOAT_EQ(s.foldSize, 0.8705f);
            EXPECT_NEAR(s.camY, -13.3165f, 2e-5f);
        } else if (previous.cutDone) {
            // The cube takes its height before the camera moves in the same frame; swapping those
            // steps would make it follow the current height and fail here.
            EXPECT_EQ(s.cubeY, previous.camY + 1.0f) << L;  // one frame behind the camera
        }
        // The copy must come last, since the checks above compare against the frame before.
        previous = s;
        previousL = L;
    });
    EXPECT_TRUE(sawExactCutTime);
    EXPECT_TRUE(sawCutFrame);
    EXPECT_EQ(jumps, 1);
}

TEST(Scene7, NothingMovesAtLocalTimeZeroAndPerFrameTermsIgnoreTheDelta)
{
    state7 = scene7::State{};
    // The delta is deliberately not zero, so stillness here can only come from the rules' strict
    // lower time bounds.
    scene7::update(state7, scene7::Start, 0.1f);
    const scene7::State initial;
    const scene7::State& s = state7;
    // The rows are listed by hand, so a new envelope is checked only once it gets a row here.
    const float envelopes[][2] = {
        {s.foldSize, initial.foldSize},
        {s.camYaw, initial.camYaw},
        {s.camPitch, initial.camPitch},
        {s.camRoll, initial.camRoll},
        {s.cubeX, initial.cubeX},
        {s.cubeY, initial.cubeY},
        {s.cubeZ, initial.cubeZ},
        {s.camX, initial.camX},
        {s.camY, initial.camY},
        {s.camZ, initial.camZ},
        {s.greetFade1, initial.greetFade1},
        {s.greetFade2, initial.greetFade2},
        {s.greetFade3, initial.greetFade3},
        {s.brightness, initial.brightness},
    };
    for (const auto& [value, start] : envelopes)
        EXPECT_EQ(value, start);

    // After the cut the wobble of the cube and of the camera angles is added once per frame: at
    // L = 40 the terms are 0.01 sin 48, 0.005 sin 88, 0.002 sin 48, 0.003 sin 40 and
    // 0.003 sin 24, whatever the delta, while the fold size grows with the delta.
    const float L = 40.0f;
    // Each result is copied out because both runs use the same state object, which is reset in
    // between.
    scene7::State after[2];
    const float deltas[2] = {0.0f, 0.5f};
    for (int i = 0; i < 2; ++i) {
        state7 = scene7::State{};
        // With the cut marked as done, the frame at L = 40 does not apply the cut's values, and
        // the differences from the initial state are the wobble alone.
        state7.cutDone = true;
        scene7::update(state7, scene7::Start + L, deltas[i]);
        after[i] = s;
    }
    for (const scene7::State& frame : after) {
        EXPECT_NEAR(frame.cubeX - initial.cubeX, -0.0076825466f, 1e-6f);
        EXPECT_NEAR(frame.cubeZ - initial.cubeZ, 0.00017699151f, 1e-6f);
        EXPECT_NEAR(frame.camYaw - initial.camYaw, -0.0015365093f, 1e-6f);
        EXPECT_NEAR(frame.camPitch - initial.camPitch, 0.0022353395f, 1e-6f);
        EXPECT_NEAR(frame.camZ - initial.camZ, -0.0027167351f, 1e-6f);
    }
    // The wobble must match exactly between a delta of 0 and one of 0.5; if it were scaled by the
    // delta, the first run would show none.
    EXPECT_EQ(after[0].cubeX, after[1].cubeX);
    EXPECT_EQ(after[0].cubeZ, after[1].cubeZ);
    EXPECT_EQ(after[0].camYaw, after[1].camYaw);
    EXPECT_EQ(after[0].camPitch, after[1].camPitch);
    EXPECT_EQ(after[0].camZ, after[1].camZ);
    EXPECT_EQ(after[0].foldSize, initial.foldSize);
    // Half a second at 0.03 per second gives 0.015.
    EXPECT_FLOAT_EQ(after[1].foldSize, initial.foldSize + 0.015f);
}
