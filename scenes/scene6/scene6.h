// Scene 6: a flight through a fractal lattice under a sun with glare and lens flare, shown
// mirrored through a lens distortion with colour dispersion.
#pragma once
#include <memory>

#include "render/scene.h"
#include "scenes/scene6/slots.h"

namespace scene6 {

constexpr float Start = 160.0f;
constexpr float Letterbox = 0.7f;
// The post pass always shows the dispersed picture; no rule moves it.
constexpr float Dispersion = 1.0f;

ORBIDANE_SLOT_BLOCKS(SCENE6_SLOTS);

struct State {
    float fade = 0.0f;
    Fpar fpar;
    ScreenPar screenPar;
};

extern const SceneDefinition definition;

void update(State& s, float t, float dt, ViewSize view = {});
void draw(const SceneFrame& frame, const State& state);
// The scene as a run holds it, at its load-time state.
using Runtime = SceneOf<State, update, draw>;
std::unique_ptr<Scene> make();

}  // namespace scene6
