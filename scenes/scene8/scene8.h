// Scene 8: a fast flight through a glowing fold-ring lattice; twenty pictures hang on panels at
// stations along the path, one after another, seen through a dispersing lens.
#pragma once
#include <memory>

#include "render/scene.h"
#include "scenes/scene8/slots.h"

namespace scene8 {

constexpr float Start = 247.0f;
constexpr float Letterbox = 0.7f;
// The post pass always shows the dispersed picture; no rule moves it.
constexpr float Dispersion = 1.0f;
constexpr int PictureCount = 20;

ORBIDANE_SLOT_BLOCKS(SCENE8_SLOTS);

struct State {
    float panelOffset = 1.0f;  // path distance from the camera to the panel; 1 hides the picture
    float imageIndex = 1.0f;   // the picture on the panel, counting from 1 in whole steps
    float nextSwitch = 1.65f;
    float brightness = 0.0f;
    Fpar fpar;
    ScreenPar screenPar;
};

extern const SceneDefinition definition;

void update(State& s, float t, float dt, ViewSize view = {});
void draw(const SceneFrame& frame, const State& state);
// The scene as a run holds it, at its load-time state.
using Runtime = SceneOf<State, update, draw>;
std::unique_ptr<Scene> make();
// The picture (1 to 20) bound for an index value, or 0 when it is none of them exactly.
int boundPicture(float imageIndex);

}  // namespace scene8
