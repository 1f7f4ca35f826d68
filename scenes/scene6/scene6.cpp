#include "scene6.h"

#include <iterator>

extern const char scene6PostFragmentHigh[];
extern const char scene6PostFragmentLow[];
extern const char scene6SceneFragmentHigh[];
extern const char scene6SceneFragmentLow[];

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

void update(float t, float dt)
{
    const float L = t - Start;
    State& s = state;
    if (L > 0.0f && L < 20.0f && s.fade < 1.0f)
        s.fade += 0.4f * dt;
    if (L > 20.0f && s.fade > 0.0f)
        s.fade -= 0.6f * s.fade * dt;

    // Slots 0, 1, 2 and 4 carry fixed values the scene program does not read.
    UniformBlock& f = s.fpar;
    f(0, X) = 0.372f;
    f(0, Y) = -0.21f;
    f(0, Z) = -1.045f;
    f(1, Y) = 3.141f;
    f(1, W) = 0.8f;
    f(2, X) = 6.254f;
    f(2, Y) = 0.245f;
    f(2, Z) = -0.126f;
    setWindowSize(f);
    f(3, W) = 1.2f * L;
    f(4, Z) = -2.5f;

    UniformBlock& p = s.screenPar;
    p(2, Y) = Dispersion;
    setWindowSize(p);
    p(3, W) = s.fade;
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
};

}  // namespace scene6
