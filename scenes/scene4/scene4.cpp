#include "scene4.h"

#include <iterator>

#include "scene_shaders.h"

namespace scene4 {

State state;

namespace {

ScenePrograms programs;
const SceneTexture textures[] = {
    {"resources/n2", 1, 1, "texture0", 1},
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

    UniformBlock& f = s.fpar;
    f[0].x = s.imageMix;
    f[0].y = s.imageOffset;
    f[0].z = s.fade;
    setWindowSize(f, view);
    f[3].w = (L + 12.8f) * 0.975f;  // the scene program's own clock

    UniformBlock& p = s.screenPar;
    p[0].z = s.rayAmount;
    setWindowSize(p, view);
    p[3].w = L;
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
