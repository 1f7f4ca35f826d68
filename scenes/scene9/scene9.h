// Scene 9: the closing screen. A dim picture turns, breathes and wavers behind the logo; the
// text fades in over the lower half. Nothing fades out: the timeline simply stops drawing.
#pragma once
#include <memory>

#include "render/scene.h"
#include "scenes/scene9/slots.h"

namespace scene9 {

constexpr float Start = 287.0f;
// The whole window: no bands.
constexpr float Letterbox = 1.0f;

ORBIDANE_SLOT_BLOCKS(SCENE9_SLOTS);

struct State {
    float fadeIn = 0.0f;
    float textFade = 0.0f;
    Fpar fpar;
    ScreenPar screenPar;
};

extern const SceneDefinition definition;

void update(State& s, float t, float dt, ViewSize view = {});
void draw(const SceneFrame& frame, const State& state);
// The scene as a run holds it, at its load-time state.
using Runtime = SceneOf<State, update, draw>;
std::unique_ptr<Scene> make();

}  // namespace scene9
