// Scene 9: the closing screen. A dim picture turns, breathes and wavers behind the logo; the
// text fades in over the lower half. Nothing fades out: the timeline simply stops drawing.
#pragma once
#include "scene.h"

namespace scene9 {

constexpr float Start = 287.0f;
// The whole window: no bands.
constexpr float Letterbox = 1.0f;

struct State {
    float fadeIn = 0.0f;
    float textFade = 0.0f;
    UniformBlock fpar;
    UniformBlock screenPar;
};

extern State state;
extern const SceneDefinition definition;

void update(float t, float dt, ViewSize view = {});

}  // namespace scene9
