#include "scenes/scene9/scene9.h"

#include <iterator>

#include "scenes/scene_shaders.h"

namespace scene9 {

namespace {

// The text is the post pass's.
const SceneTexture textures[] = {
    {.path = "resources/9a", .mipmap = true, .flip = true, .sampler = "logo", .unit = 0},
    {.path = "resources/9b", .mipmap = true, .flip = true, .sampler = "text", .unit = 1},
    {.path = "resources/27", .mipmap = true, .flip = true, .sampler = "image", .unit = 2},
};
enum { Logo, Text, Image };

}  // namespace

void update(State& s, float t, float dt, ViewSize view)
{
    const float L = t - Start;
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

void draw(const SceneFrame& frame, const State& state)
{
    drawScenePasses(frame, state.fpar, {Logo, Image}, state.screenPar, {Text}, Letterbox);
}

const SceneDefinition definition = {
    .highQuality = {.postFragment = scene9PostFragment, .sceneFragment = scene9SceneFragment},
    // One source set for both qualities.
    .lowQuality = {.postFragment = scene9PostFragment, .sceneFragment = scene9SceneFragment},
    .textures = textures,
    .textureCount = std::size(textures),
};

// Made here, beside update and draw, so that the compiler can put them inside the scene's own.
std::unique_ptr<Scene> make()
{
    return std::make_unique<Runtime>(definition);
}

}  // namespace scene9
