#include "scene4.h"

#include <iterator>

#include "scene_shaders.h"

namespace scene4 {

State state;

namespace {

ScenePrograms programs;
const SceneTexture textures[] = {
    {"resources/n2", 1, 1, "texture0", 1, true},
    {"resources/36", 1, 1, "image", 0},
};
enum { Noise, Image };
GLuint textureHandles[std::size(textures)];

void draw()
{
    drawScenePasses(definition, state.fpar, {Noise, Image}, state.screenPar, {}, state.letterbox);
}

}  // namespace

void update(float t, float dt, ViewSize view)
{
    const float L = t - Start;
    State& s = state;
    if (L > 0.0f && s.letterbox < 0.7f)
        s.letterbox += 0.4f * dt;
    if (L > 24.0f && s.imageMix < 1.0f)
        s.imageMix += 1.0f * dt;
    if (L > 24.0f && s.imageOffset > -0.15f)
        s.imageOffset -= 0.03f * dt;
    if (L > 24.0f && s.rayAmount > 0.0f)
        s.rayAmount -= 0.3f * dt;
    if (L > 31.5f && s.fade > 0.0f)
        s.fade -= 0.6f * dt;

    Fpar& f = s.fpar;
    f.imageMix() = s.imageMix;
    f.imageOffset() = s.imageOffset;
    f.fade() = s.fade;
    f.windowSize() = floatSize(view);
    f.clock() = (L + 12.8f) * 0.975f;  // the scene program's own clock

    ScreenPar& p = s.screenPar;
    p.rayAmount() = s.rayAmount;
    p.windowSize() = floatSize(view);
    p.clock() = L;
}

const SceneDefinition definition = {
    {scene4PostFragmentHigh, scene4SceneFragmentHigh},
    {scene4PostFragmentLow, scene4SceneFragmentLow},
    textures,
    std::size(textures),
    &programs,
    textureHandles,
    update,
    draw,
    resetState<state>,
};

}  // namespace scene4
