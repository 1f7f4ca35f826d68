// Scene 7: a sun-lit fold fractal with a spinning cube in front of the camera, greetings in a
// column at the left, and at 27.5 s a cut to a camera rising along the y axis.
#pragma once
#include <memory>

#include "render/scene.h"
#include "scenes/scene7/slots.h"

namespace scene7 {

constexpr float Start = 185.0f;
constexpr float Letterbox = 0.7f;
// The post pass always shows the dispersed picture; no rule moves it.
constexpr float Dispersion = 1.0f;
// Local time of the cut.
constexpr float CutTime = 27.5f;

ORBIDANE_SLOT_BLOCKS(SCENE7_SLOTS);

struct State {
    float foldSize = 0.9f;
    float camYaw = 2.54f;
    float camPitch = 0.198f;
    float camRoll = 1.16f;
    float cubeX = -2.3f;
    float cubeY = 3.7f;
    float cubeZ = 2.7f;
    float camX = -2.6f;
    float camY = 2.6f;
    float camZ = 2.3f;
    float greetFade1 = 0.0f;
    float greetFade2 = 0.0f;
    float greetFade3 = 0.0f;
    float brightness = 0.0f;
    bool cutDone = false;
    Fpar fpar;
    ScreenPar screenPar;
};

extern const SceneDefinition definition;

void update(State& s, float t, float dt, ViewSize view = {});
void draw(const SceneFrame& frame, const State& state);
// The scene as a run holds it, at its load-time state.
using Runtime = SceneOf<State, update, draw>;
std::unique_ptr<Scene> make();

}  // namespace scene7
