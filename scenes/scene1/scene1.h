// Scene 1: the opening logo in an opening band, light rays fading out, then a growing mosaic.
#pragma once
#include <memory>

#include "render/scene.h"
#include "scenes/scene1/slots.h"

namespace scene1 {

ORBIDANE_SLOT_BLOCKS(SCENE1_SLOTS);

struct State {
    float brightness = 0.0f;
    float letterbox = 0.0f;
    float rayDecay = -1.0f;
    float rayAmount = 1.0f;
    float mosaicAmount = 0.0f;
    float mosaicSize = 1.0f;
    Fpar fpar;
    ScreenPar screenPar;
};

extern const SceneDefinition definition;

void update(State& s, float t, float dt, ViewSize view = {});
void draw(const SceneFrame& frame, const State& state);
// The scene as a run holds it, at its load-time state.
using Runtime = SceneOf<State, update, draw>;
std::unique_ptr<Scene> make();

}  // namespace scene1
