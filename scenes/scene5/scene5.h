// Scene 5: a turning picture with light rays, the event logo and then the year laid over it,
// each change marked by a colour-split jolt.
#pragma once
#include <memory>

#include "render/scene.h"
#include "scenes/scene5/slots.h"

namespace scene5 {

constexpr float Start = 149.0f;
constexpr float Letterbox = 0.7f;
// The post pass always shows the split colour; no rule moves it.
constexpr float SplitMix = 1.0f;

ORBIDANE_SLOT_BLOCKS(SCENE5_SLOTS);

struct State {
    float fade = 0.0f;
    float zoom = 1.0f;
    float logoMix = 0.0f;
    float yearMix = 0.0f;
    float colourSplit = 0.0f;
    bool logoKickDone = false;
    bool yearKickDone = false;
    Fpar fpar;
    ScreenPar screenPar;
};

extern const SceneDefinition definition;

void update(State& s, float t, float dt, ViewSize view = {});
void draw(const SceneFrame& frame, const State& state);
// The scene as a run holds it, at its load-time state.
using Runtime = SceneOf<State, update, draw>;
std::unique_ptr<Scene> make();

}  // namespace scene5
