// Scene 3: a glowing volumetric fractal that settles from a white flash, then two pictures
// revealed by a zoom with a logo flash, light rays and a closing band at the end.
#pragma once
#include <memory>

#include "render/scene.h"
#include "scenes/scene3/slots.h"

namespace scene3 {

constexpr float Start = 68.0f;
constexpr float LogoGain = 10.0f;

ORBIDANE_SLOT_BLOCKS(SCENE3_SLOTS);

struct State {
    float fractalGain = 50.0f;
    float letterbox = 0.7f;
    float imageMix = 0.0f;
    float imageZoom = 0.02f;
    float dispersion = 1.0f;
    float logoAlpha = 0.0f;
    float imageSwap = 0.0f;
    float rayAmount = 0.0f;
    float rayDecay = 1.0f;
    float brightness = 1.0f;
    Fpar fpar;
    ScreenPar screenPar;
};

extern const SceneDefinition definition;

void update(State& s, float t, float dt, ViewSize view = {});
void draw(const SceneFrame& frame, const State& state);
// The scene as a run holds it, at its load-time state.
using Runtime = SceneOf<State, update, draw>;
std::unique_ptr<Scene> make();

}  // namespace scene3
