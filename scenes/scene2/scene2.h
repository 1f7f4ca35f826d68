// Scene 2: flight through a Menger-sponge tunnel whose fold keeps changing, jolted twice, turning
// about the vertical axis and finally burning out to white through a growing lens distortion.
#pragma once
#include <memory>

#include "render/scene.h"
#include "scenes/scene2/slots.h"

namespace scene2 {

constexpr float Start = 18.0f;
constexpr float Letterbox = 0.7f;
// The dispersed picture's share in the high-quality post pass (the low-quality one shows it
// alone); no rule moves it.
constexpr float Dispersion = 1.0f;

ORBIDANE_SLOT_BLOCKS(SCENE2_SLOTS);

struct State {
    float foldAngleX = 6.254f;
    float foldAngleY = 0.245f;
    float foldAngleZ = -0.126f;
    float foldOffsetX = 0.372f;
    float camPitch = 3.141f;
    float camYaw = 0.0f;
    float shake = 0.0f;
    float brightness = 0.0f;
    float lensStrength = 0.6f;
    // The two jolts each fire on the first frame past their time, never again.
    bool firstJoltDone = false;
    bool secondJoltDone = false;
    Fpar fpar;
    ScreenPar screenPar;
};

extern const SceneDefinition definition;

void update(State& s, float t, float dt, ViewSize view = {});
void draw(const SceneFrame& frame, const State& state);
// The scene as a run holds it, at its load-time state.
using Runtime = SceneOf<State, update, draw>;
std::unique_ptr<Scene> make();

}  // namespace scene2
