// Every scene's uniform packing, slot by slot: each envelope holds a value of its own, set before
// one frame that moves nothing (or moves it by a worked-out amount), in a 1024 x 576 window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "scenes/scene1/scene1.h"
#include "scenes/scene2/scene2.h"
#include "scenes/scene3/scene3.h"
#include "scenes/scene4/scene4.h"
#include "scenes/scene5/scene5.h"
#include "scenes/scene6/scene6.h"
#include "scenes/scene7/scene7.h"
#include "scenes/scene8/scene8.h"
#include "scenes/scene9/scene9.h"

namespace {

// The states of the scenes under test, each set afresh by the test that uses it.
scene1::State state1;
scene2::State state2;
scene3::State state3;
scene4::State state4;
scene5::State state5;
scene6::State state6;
scene7::State state7;
scene8::State state8;
scene9::State state9;

}  // namespace

namespace {

// The window the blocks carry in slot 3.
constexpr ViewSize View{1024, 576};

struct PackingCase {
    const char* name;
    std::function<void()> frame;  // sets the state and runs one frame
    const UniformBlock* fpar;
    const UniformBlock* screenPar;
    float expectedFpar[20];
    float expectedScreenPar[20];
};

// The greeting scene's envelopes, each with a value no slot holds otherwise.
void setScene7Envelopes(bool cutDone)
{
    scene7::State& s = state7;
    s = scene7::State{};
    s.cutDone = cutDone;
    s.foldSize = 1.25f;
    s.camYaw = 0.5f;
    s.camPitch = 1.5f;
    s.camRoll = 0.75f;
    s.cubeX = -1.25f;
    s.cubeY = 2.25f;
    s.cubeZ = 3.5f;
    s.camX = -0.625f;
    s.camY = 4.5f;
    s.camZ = 5.5f;
    s.greetFade1 = 0.125f;
    s.greetFade2 = 0.25f;
    s.greetFade3 = 0.375f;
    s.brightness = 0.875f;
}

const PackingCase cases[] = {
    {"Scene1",
     [] {
         state1 = scene1::State{};
         state1.rayAmount = 0.25f;
         state1.mosaicAmount = 0.5f;
         state1.mosaicSize = 40.0f;
         state1.rayDecay = 1.5f;
         state1.brightness = 0.75f;
         scene1::update(state1, 3.0f, 0.0f, View);
     },
     &state1.fpar,
     &state1.screenPar,
     // sin(1.5) / 3 + 0.5 and sin(3) / 3 + 0.5
     {0.83249833f, 0.54704000f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1024, 576, 0, 3, 0, 0, 5, 0},
     {0, 0, 0.25f, 0, 0, 0, 0, 0, 0.5f, 0, 0, 0, 1024, 576, 0, 3, 40, 40, 1.5f, 0.75f}},
    {"Scene2",
     [] {
         scene2::State& s = state2;
         s = scene2::State{};
         s.foldOffsetX = 0.4f;
         s.camYaw = 1.5f;
         s.camPitch = 2.5f;
         s.foldAngleX = 6.2f;
         s.foldAngleY = 0.3f;
         s.foldAngleZ = -0.5f;
         s.brightness = 0.75f;
         s.lensStrength = 1.25f;
         scene2::update(state2, scene2::Start + 3.0f, 0.0f, View);
     },
     &state2.fpar,
     &state2.screenPar,
     {0.4f, -0.21f, -1.045f, 0, 1.5f, 2.5f, 0, 0.8f, 6.2f, 0.3f, -0.5f, 0, 1024, 576, 0, 3.6f, 0, 0, -2.5f, 0},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1024, 576, 1.25f, 0.75f, 0, 0, 0, 0}},
    {"Scene3",
     [] {
         scene3::State& s = state3;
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
         scene3::update(state3, scene3::Start + 12.0f, 0.0f, View);
     },
     &state3.fpar,
     &state3.screenPar,
     {2.0f, 0.25f, 0.5f, 10, 0.75f, 0.125f, 0, 0, 0, 0, 0, 0, 1024, 576, 0, 12, 0, 0, 0, 0},
     {0, 0, 0.375f, 0, 0, 0, 0, 0, 0, 0.625f, 0, 0, 1024, 576, 1.5f, -0.25f, 0, 0, 0, 0}},
    {"Scene4",
     [] {
         scene4::State& s = state4;
         s = scene4::State{};
         s.imageMix = 0.25f;
         s.imageOffset = -0.125f;
         s.fade = 0.75f;
         s.rayAmount = 0.5f;
         scene4::update(state4, scene4::Start + 10.0f, 0.0f, View);
     },
     &state4.fpar,
     &state4.screenPar,
     // The metaballs' time is (L + 12.8) x 0.975.
     {0.25f, -0.125f, 0.75f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1024, 576, 0, 22.23f, 0, 0, 0, 0},
     {0, 0, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1024, 576, 0, 10, 0, 0, 0, 0}},
    {"Scene5",
     [] {
         scene5::State& s = state5;
         s = scene5::State{};
         s.yearMix = 0.125f;
         s.logoMix = 0.25f;
         s.fade = 0.5f;
         s.zoom = 0.75f;
         s.colourSplit = 0.01f;
         s.logoKickDone = s.yearKickDone = true;
         scene5::update(state5, scene5::Start + 3.0f, 0.0f, View);
     },
     &state5.fpar,
     &state5.screenPar,
     {0.125f, 0.25f, 0.5f, 0.75f, 0, 0, 0, 0, 0, 0, 0, 0, 1024, 576, 0, 3, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1024, 576, 0, 3, 0.01f, 0, 0, 0}},
    {"Scene6",
     [] {
         state6 = scene6::State{};
         state6.fade = 0.25f;
         scene6::update(state6, scene6::Start + 10.0f, 0.0f, View);
     },
     &state6.fpar,
     &state6.screenPar,
     // The tunnel's load-time fold and camera, still.
     {0.372f, -0.21f, -1.045f, 0, 0, 3.141f, 0, 0.8f, 6.254f, 0.245f, -0.126f, 0, 1024, 576, 0, 12, 0, 0, -2.5f, 0},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1024, 576, 0, 0.25f, 0, 0, 0, 0}},
    {"Scene7",
     [] {
         setScene7Envelopes(false);
         scene7::update(state7, scene7::Start + scene7::CutTime, 0.0f, View);  // exactly 27.5: no step moves anything
     },
     &state7.fpar,
     &state7.screenPar,
     {1.25f, 0, 0, 0, 0.5f, 1.5f, 0.75f, 0.8f, -1.25f, 2.25f, 3.5f, 0, 1024, 576, 0, 33, -0.625f, 4.5f, 5.5f, 0},
     {0.125f, 0.25f, 0.375f, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1024, 576, 0, 0.875f, 0, 0, 0, 0}},
    {"Scene7AfterTheCut",
     [] {
         setScene7Envelopes(true);
         scene7::update(state7, scene7::Start + 40.0f, 0.0f, View);
     },
     &state7.fpar,
     &state7.screenPar,
     // What the frame wrote before the packing: the wobble at L = 40 (0.01 sin 48, 0.002 sin 48,
     // 0.003 sin 40, 0.005 sin 88, 0.003 sin 24), the cube one above the previous camera height,
     // the camera height 0.75 x 12.5 - 13.329.
     {1.25f,      0, 0,    0,   0.49846349f, 1.5022353f, 0.75f,   0.8f,    -1.2576825f, 5.5f,
      3.5001770f, 0, 1024, 576, 0,           48,         -0.625f, -3.954f, 5.4972833f,  0},
     {0.125f, 0.25f, 0.375f, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1024, 576, 0, 0.875f, 0, 0, 0, 0}},
    {"Scene8",
     [] {
         state8 = scene8::State{};
         state8.brightness = 0.75f;
         scene8::update(state8, scene8::Start + 10.0f, 0.01f, View);
     },
     &state8.fpar,
     &state8.screenPar,
     // The panel 0.09 path units ahead (1.8 is 0.225 into the sixth station of 0.315); the
     // camera is the greeting scene's at load time.
     {0.09f, 0, 0, 0, 2.54f, 0.198f, 1.16f, 0.8f, 0, 0, 0, 0, 1024, 576, 0, 12, -2.6f, 2.6f, 2.3f, 0},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1024, 576, 0, 0.76f, 0, 0, 0, 0}},
    {"Scene9",
     [] {
         state9 = scene9::State{};
         state9.fadeIn = 0.5f;
         state9.textFade = 0.25f;
         scene9::update(state9, scene9::Start + 100.0f, 0.1f, View);  // both fades rise by 0.3 per second
     },
     &state9.fpar,
     &state9.screenPar,
     {0.53f, 0.28f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1024, 576, 0, 100, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1024, 576, 0.28f, 1, 0, 0, 0, 0}},
};

void expectBlock(const UniformBlock& block, const float (&expected)[20], const char* name)
{
    for (int i = 0; i < 20; ++i)
        EXPECT_NEAR(block.values[i], expected[i], 4e-6f * std::max(1.0f, std::fabs(expected[i])))
            << name << "[" << i / 4 << "]."
            << "xyzw"[i % 4];
}

class ScenePacking : public testing::TestWithParam<PackingCase> {};

}  // namespace

TEST_P(ScenePacking, FillsEverySlot)
{
    const PackingCase& c = GetParam();
    c.frame();
    expectBlock(*c.fpar, c.expectedFpar, "fpar");
    expectBlock(*c.screenPar, c.expectedScreenPar, "screenPar");
}

INSTANTIATE_TEST_SUITE_P(Scenes, ScenePacking, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<PackingCase>& info) { return std::string(info.param.name); });
