// Scene 4: voxel metaballs before a cloudy sky under strong light rays, cross-fading to a picture
// that scrolls upwards and fades to black.
#pragma once
#include <memory>

#include "render/scene.h"
#include "scenes/scene4/slots.h"

namespace scene4 {

constexpr float Start = 115.0f;

ORBIDANE_SLOT_BLOCKS(SCENE4_SLOTS);

struct State {
    float letterbox = 0.0f;
    float imageMix = 0.0f;
    float imageOffset = 0.15f;
    float rayAmount = 1.0f;
    float fade = 1.0f;
    Fpar fpar;
    ScreenPar screenPar;
};

extern const SceneDefinition definition;

void update(State& s, float t, float dt, ViewSize view = {});
void draw(const SceneFrame& frame, const State& state);
// The scene as a run holds it, at its load-time state.
using Runtime = SceneOf<State, update, draw>;
std::unique_ptr<Scene> make();

}  // namespace scene4
