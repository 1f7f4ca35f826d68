// Scenes 8 and 9 without GL: the picture change of the panel flight and the fades.
#include <gtest/gtest.h>

#include <cmath>

#include "scenes/scene8/scene8.h"
#include "scenes/scene9/scene9.h"
#include "tests/scenes/scene_test_support.h"

namespace {

// The states of the scenes under test, each set afresh by the test that uses it.
scene8::State state8;
scene9::State state9;

}  // namespace

namespace {

constexpr float End8 = 287.0f;
constexpr float End9 = 500.0f;
constexpr float Station = 1.75f;  // seconds per picture

}  // namespace

TEST(Scene8, EachPictureHasItsOwnStationInTurn)
{
    state8 = scene8::State{};
    const scene8::State& s = state8;
    int frames = 0;
    runSteady(updating(state8), scene8::Start, End8, 240.0, [&](float L) {
        const int picture = scene8::boundPicture(s.imageIndex);
        // On a boundary itself the summed switch times may round either way (tested apart).
        if (L > Station && std::fabs(L - Station * std::round(L / Station)) < 1e-4f)
            return;
        if (L <= Station) {
            EXPECT_EQ(s.panelOffset, 1.0f) << "a picture shows at L = " << L;
            EXPECT_EQ(picture, 1) << L;
        } else if (L <= 21 * Station) {
            const int expected = std::max(1, static_cast<int>(std::floor(L / Station)));
            EXPECT_EQ(picture, expected) << L;
            // The panel hangs still at the station's path time while the camera (path time
            // 0.15 x the program's clock) rushes at it from 0.315 path units away.
            const float station = 0.315f * static_cast<float>(std::floor(L / Station) + 1);
            EXPECT_NEAR(0.15f * s.fpar.clock() + s.panelOffset, station, 2e-5f) << L;
            EXPECT_GT(s.panelOffset, 0.0f);
            EXPECT_LE(s.panelOffset, 0.315f);
        } else {
            // The switch keeps counting past the last picture (22 from L = 38.5); none is bound.
            EXPECT_EQ(s.imageIndex, std::floor(L / Station)) << L;
            EXPECT_EQ(picture, 0) << "unit 1 keeps picture 20";
            EXPECT_EQ(s.panelOffset, 1.0f) << L;
        }
        EXPECT_EQ(s.fpar.panelOffset(), s.panelOffset);
        ++frames;
    });
    EXPECT_GT(frames, 39 * 240);
}

TEST(Scene8, StationBoundariesAreStrict)
{
    state8 = scene8::State{};
    const scene8::State& s = state8;
    struct Step {
        float L;
        float panelOffset;  // 0: the saw tooth
        float imageIndex;
    };
    const Step steps[] = {
        {1.75f, 1.0f, 1.0f},  // exactly 1.75 moves nothing
        {1.76f, 0.0f, 1.0f},  // picture 1 appears
        {3.5f, 0.0f, 1.0f},   // still picture 1 at exactly 3.5
        {3.51f, 0.0f, 2.0f}, {5.25f, 0.0f, 2.0f}, {5.26f, 0.0f, 3.0f},
    };
    float previous = 0.0f;
    for (const Step& step : steps) {
        scene8::update(state8, scene8::Start + step.L, step.L - previous);
        previous = step.L;
        if (step.panelOffset == 1.0f)
            EXPECT_EQ(s.panelOffset, 1.0f) << step.L;
        else
            EXPECT_LT(s.panelOffset, 0.315f + 1e-6f) << step.L;
        EXPECT_EQ(s.imageIndex, step.imageIndex) << step.L;
    }
}

TEST(Scene8, ALongFrameAdvancesThePictureByOneAndItCatchesUpAFrameAtATime)
{
    state8 = scene8::State{};
    const scene8::State& s = state8;
    scene8::update(state8, scene8::Start + 1.0f, 1.0f);
    scene8::update(state8, scene8::Start + 10.0f, 9.0f);  // stations 2 to 5 passed in one frame
    EXPECT_EQ(s.imageIndex, 2.0f);
    EXPECT_FLOAT_EQ(s.nextSwitch, 3.4f);
    // The saw tooth follows the clock regardless.
    // At L = 10 the camera is 1.8 path units in: 5 stations of 0.315 and 0.225 into the sixth.
    EXPECT_NEAR(s.panelOffset, 0.09f, 1e-6f);
    const float expected[] = {3.0f, 4.0f, 5.0f, 5.0f, 5.0f};
    float L = 10.0f;
    for (float index : expected) {
        L += 0.01f;
        scene8::update(state8, scene8::Start + L, 0.01f);
        EXPECT_EQ(s.imageIndex, index) << L;
    }
}

TEST(Scene8, OnlyWholeIndicesUpToTwentyBindAPicture)
{
    const struct {
        float index;
        int picture;
    } cases[] = {
        {1.0f, 1}, {7.0f, 7}, {20.0f, 20}, {21.0f, 0}, {0.0f, 0}, {1.5f, 0}, {std::nextafter(20.0f, 21.0f), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(scene8::boundPicture(c.index), c.picture) << c.index;
}

TEST(Scene8, BrightnessRisesInASecondHoldsAndFallsFrom37To39)
{
    const scene8::State& s = state8;
    state8 = scene8::State{};
    expectCourse(updating(state8), scene8::Start, End8, 1000.0,
                 {
                     {"brightness full", [&](float) { return s.brightness >= 1.0f; }, 1.0f, 0.003f},
                     {"brightness falling", [&](float L) { return L > 2.0f && s.brightness < 1.0f; }, 37.0f, 0.003f},
                     {"brightness gone", [&](float) { return s.brightness <= 0.0f; }, 39.0f, 0.003f},
                 },
                 {});
    // Tested before the step, never clamped: at most one step past either bound.
    EXPECT_LE(s.brightness, 0.0f);
    EXPECT_GT(s.brightness, -0.5f / 1000.0f - 1e-6f);
    EXPECT_EQ(s.screenPar.brightness(), s.brightness);

    // The first frame already brightens: the rule has no lower time bound.
    state8 = scene8::State{};
    scene8::update(state8, scene8::Start, 0.02f);
    EXPECT_FLOAT_EQ(s.brightness, 0.02f);
    // From L = 30 a brightness still below 1 stays where it is.
    state8.brightness = 0.5f;
    scene8::update(state8, scene8::Start + 30.0f, 0.02f);
    EXPECT_EQ(s.brightness, 0.5f);
}

TEST(Scene9, FadesInFromTheFirstFrameAndTheTextFromL4)
{
    const scene9::State& s = state9;
    state9 = scene9::State{};
    scene9::update(state9, scene9::Start, 0.01f);  // L = 0: the fade already moves
    EXPECT_FLOAT_EQ(s.fadeIn, 0.003f);
    EXPECT_EQ(s.textFade, 0.0f);

    state9 = scene9::State{};
    expectCourse(updating(state9), scene9::Start, End9, 1000.0,
                 {
                     {"fadeIn reaches 1", [&](float) { return s.fadeIn >= 1.0f; }, 1.0f / 0.3f, 0.003f},
                     {"textFade starts", [&](float) { return s.textFade > 0.0f; }, 4.0f, 0.003f},
                     {"textFade reaches 0.85", [&](float) { return s.textFade >= 0.85f; }, 4.0f + 0.85f / 0.3f, 0.003f},
                 },
                 {});
    // Neither moves again: each ends at most one step past its bound.
    EXPECT_GE(s.fadeIn, 1.0f);
    EXPECT_LT(s.fadeIn, 1.0f + 0.3f / 1000.0f + 1e-6f);
    EXPECT_GE(s.textFade, 0.85f);
    EXPECT_LT(s.textFade, 0.85f + 0.3f / 1000.0f + 1e-6f);
}
