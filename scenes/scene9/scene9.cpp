#include "scenes/scene9/scene9.h"

#include <iterator>

#include "scenes/scene_shaders.h"

namespace scene9 {

State state;

namespace {

ScenePrograms programs;
// The text is the post pass's.
const SceneTexture textures[] = {
    {"resources/9a", 1, 1, "logo", 0},
    {"resources/9b", 1, 1, "text", 1},
    {"resources/27", 1, 1, "image", 2},
};
enum { Logo, Text, Image };
GLuint textureHandles[std::size(textures)];

void draw()
{
    drawScenePasses(definition, state.fpar, {Logo, Image}, state.screenPar, {Text}, Letterbox);
}

}  // namespace

void update(float t, float dt, ViewSize view)
{
    const float L = t - Start;
    State& s = state;
    // The fade-in has no time condition: it moves from the scene's first frame.
    if (s.fadeIn < 1.0f)
        s.fadeIn += 0.3f * dt;
    if (L > 4.0f && s.textFade < 0.85f)
        s.textFade += 0.3f * dt;

    Fpar& f = s.fpar;
    f.fade() = s.fadeIn;
    f.textFade() = s.textFade;
    f.windowSize() = floatSize(view);
    f.clock() = L;

    ScreenPar& p = s.screenPar;
    p.windowSize() = floatSize(view);
    p.textFade() = s.textFade;
    p.brightness() = 1.0f;
}

const SceneDefinition definition = {
    {scene9PostFragment, scene9SceneFragment},
    {scene9PostFragment, scene9SceneFragment},  // one source set for both qualities
    textures,
    std::size(textures),
    &programs,
    textureHandles,
    update,
    draw,
    resetState<state>,
};

}  // namespace scene9
