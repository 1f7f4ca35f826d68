/*
 * Steps five values through windows of local time, then fills the uniform blocks that draw sends
 * to the scene and post passes. Each rule tests its limit before it adds rate times dt, so a value
 * can pass the limit by up to one step. The letterbox is in neither block and goes straight to the
 * draw call.
 */
#include "scenes/scene4/scene4.h"

#include <iterator>

#include "scenes/scene_shaders.h"

namespace scene4 {

namespace {

const SceneTexture textures[] = {
    {.path = "resources/n2",
     .mipmap = true,
     .flip = true,
     .sampler = "texture0",
     .unit = 1,
     .baseLevelAtHighQuality = true},
    {.path = "resources/36", .mipmap = true, .flip = true, .sampler = "image", .unit = 0},
};
enum { Noise, Image };

}  // namespace

void update(State& s, float t, float dt, ViewSize view)
{
    const float L = t - Start;
    if (L > 0.0f && s.letterbox < 0.7f)
        s.letterbox += 0.4f * dt;
    if (L > 24.0f && s.imageMix < 1.0f)
        s.imageMix += 1.0f * dt;
    // From 0.15 to -0.15 at 0.03 per second takes 10 s, to about L = 34, so the offset is still
    // moving when the fade below reaches 0 at about 33.2.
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
    // Reads 12.8 * 0.975 = 12.48 at L = 0 and runs 2.5% slower than L.
    f.clock() = (L + 12.8f) * 0.975f;  // the scene program's own clock

    ScreenPar& p = s.screenPar;
    p.rayAmount() = s.rayAmount;
    p.windowSize() = floatSize(view);
    p.clock() = L;
}

void draw(const SceneFrame& frame, const State& state)
{
    drawScenePasses(frame, state.fpar, {Noise, Image}, state.screenPar, {}, state.letterbox);
}

const SceneDefinition definition = {
    .highQuality = {.postFragment = scene4PostFragmentHigh, .sceneFragment = scene4SceneFragmentHigh},
    .lowQuality = {.postFragment = scene4PostFragmentLow, .sceneFragment = scene4SceneFragmentLow},
    .textures = textures,
    .textureCount = std::size(textures),
};

// Made here, beside update and draw, so that the compiler can put them inside the scene's own.
std::unique_ptr<Scene> make()
{
    return std::make_unique<Runtime>(definition);
}

}  // namespace scene4
