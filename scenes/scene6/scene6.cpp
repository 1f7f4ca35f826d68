#include "scene6.h"

#include <iterator>

#include "scene_shaders.h"

namespace scene6 {

State state;

namespace {

ScenePrograms programs;
const SceneTexture textures[] = {{"resources/n1", 1, 1, "texture0", 1}};
enum { Noise };
GLuint textureHandles[std::size(textures)];

void draw()
{
    drawScenePasses(definition, state.fpar, {Noise}, state.screenPar, {}, Letterbox);
}

}  // namespace

void update(float t, float dt, ViewSize view)
{
    const float L = t - Start;
    State& s = state;
    if (L > 0.0f && L < 20.0f && s.fade < 1.0f)
        s.fade += 0.4f * dt;
    if (L > 20.0f && s.fade > 0.0f)
        s.fade -= 0.6f * s.fade * dt;

    // Slots 0, 1, 2 and 4 carry fixed values the scene program does not read.
    UniformBlock& f = s.fpar;
    f[0].x = 0.372f;
    f[0].y = -0.21f;
    f[0].z = -1.045f;
    f[1].y = 3.141f;
    f[1].w = 0.8f;
    f[2].x = 6.254f;
    f[2].y = 0.245f;
    f[2].z = -0.126f;
    setWindowSize(f, view);
    f[3].w = 1.2f * L;
    f[4].z = -2.5f;

    UniformBlock& p = s.screenPar;
    p[2].y = Dispersion;
    setWindowSize(p, view);
    p[3].w = s.fade;
}

const SceneDefinition definition = {
    {scene6PostFragmentHigh, scene6SceneFragmentHigh},
    {scene6PostFragmentLow, scene6SceneFragmentLow},
    textures,
    std::size(textures),
    &programs,
    textureHandles,
    update,
    draw,
    resetState<state>,
};

}  // namespace scene6
