/*
 * Steps the values in State along windows of local time, then copies them into the scene and post
 * blocks that draw hands to the two passes. The values accumulate by dt, so update has to run
 * frame after frame from the load-time state; jumping to a late t would not give the values that
 * belong there.
 */
#include "scenes/scene3/scene3.h"

#include <iterator>

#include "scenes/scene_shaders.h"

namespace scene3 {

namespace {

// In load order; the draw binds them in unit order.
const SceneTexture textures[] = {
    {.path = "resources/1a", .mipmap = true, .flip = true, .sampler = "image", .unit = 2},
    {.path = "resources/1b", .mipmap = false, .flip = true, .sampler = "logo", .unit = 0},
    {.path = "resources/1c", .mipmap = true, .flip = true, .sampler = "imagebk", .unit = 1},
};
// Row numbers of the table above, so the two must keep one order. They are not texture units:
// Image is row 0 but unit 2.
enum { Image, Logo, ImageBackground };

}  // namespace

void update(State& s, float t, float dt, ViewSize view)
{
    const float L = t - Start;
    // Falls in proportion to itself, from 50 to 1 in about ln(50) / 0.4 = 9.8 s; the linear rule
    // below takes the rest to 0.
    if (L > 0.0f && s.fractalGain > 1.0f)
        s.fractalGain -= 0.4f * s.fractalGain * dt;
    if (L > 20.0f && s.fractalGain > 0.0f)
        s.fractalGain -= 0.1f * dt;
    if (L > 0.0f && L < 40.0f && s.letterbox < 1.0f)
        s.letterbox += 0.1f * dt;
    if (L > 44.0f && s.letterbox > 0.0f)
        s.letterbox -= 0.4f * dt;
    if (L > 18.0f && s.imageMix < 1.0f)
        s.imageMix += 0.1f * dt;
    if (L > 18.0f && L < 40.0f && s.imageZoom < 1.0f)
        s.imageZoom += 0.07f * dt;
    // Takes over where the growth rule's window ends; without that L < 40 limit the two would pull
    // against each other.
    if (L > 40.0f && s.imageZoom > 0.01f)
        s.imageZoom -= 0.01f * dt;
    if (L > 22.0f && s.dispersion > 0.0f)
        s.dispersion -= 0.07f * dt;
    if (L > 33.5f && L < 35.0f && s.logoAlpha < 1.0f)
        s.logoAlpha += 1.0f * dt;
    if (L > 35.0f && s.logoAlpha > 0.0f)
        s.logoAlpha -= 0.5f * dt;
    if (L > 33.5f && s.imageSwap < 1.0f)
        s.imageSwap += 1.0f * dt;
    if (L > 40.0f && s.rayAmount < 1.0f)
        s.rayAmount += 0.1f * dt;
    if (L > 40.0f && s.rayDecay > -1.0f)
        s.rayDecay -= 0.2f * dt;
    // The window ends this rise, not the limit of 100: 1.5 s at 0.1 per second lifts 1.0 to about
    // 1.15, which the next rule then brings to 0.
    if (L > 44.0f && L < 45.5f && s.brightness < 100.0f)
        s.brightness += 0.1f * dt;
    if (L > 45.5f && s.brightness > 0.0f)
        s.brightness -= 1.0f * dt;

    Fpar& f = s.fpar;
    f.fractalGain() = s.fractalGain;
    f.imageMix() = s.imageMix;
    f.imageZoom() = s.imageZoom;
    f.logoGain() = LogoGain;
    f.logoAlpha() = s.logoAlpha;
    f.imageSwap() = s.imageSwap;
    f.windowSize() = floatSize(view);
    f.clock() = L;

    ScreenPar& p = s.screenPar;
    p.rayAmount() = s.rayAmount;
    p.dispersion() = s.dispersion;
    p.windowSize() = floatSize(view);
    p.brightness() = s.brightness;
    p.rayDecay() = s.rayDecay;
}

void draw(const SceneFrame& frame, const State& state)
{
    drawScenePasses(frame, state.fpar, {Logo, ImageBackground, Image}, state.screenPar, {}, state.letterbox);
}

const SceneDefinition definition = {
    .highQuality = {.postFragment = scene3PostFragmentHigh, .sceneFragment = scene3SceneFragmentHigh},
    .lowQuality = {.postFragment = scene3PostFragmentLow, .sceneFragment = scene3SceneFragmentLow},
    .textures = textures,
    .textureCount = std::size(textures),
};

// Made here, beside update and draw, so that the compiler can put them inside the scene's own.
std::unique_ptr<Scene> make()
{
    return std::make_unique<Runtime>(definition);
}

}  // namespace scene3
