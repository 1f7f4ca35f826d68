/*
 * Steps a few envelopes by the frame delta, copies them into two uniform blocks and hands those to
 * the shared two-pass draw. Each envelope builds on its previous value, so frames must be stepped
 * in time order from the load-time state. Drawing only reads what the last update left.
 */
#include "scenes/scene1/scene1.h"

#include <iterator>

#include "scenes/scene_shaders.h"

namespace scene1 {

namespace {

const SceneTexture textures[] = {{.path = "resources/2a", .mipmap = false, .flip = true, .sampler = "logo", .unit = 1}};
// Row numbers into `textures`, in the same order.
enum { Logo };

}  // namespace

void update(State& s, float t, float dt, ViewSize view)
{
    const float L = t;
    if (L > 0.0f && s.brightness < 1.0f)
        s.brightness += 0.2f * dt;
    if (L > 0.0f && s.letterbox < 0.7f)
        s.letterbox += 0.2f * dt;
    if (L > 0.0f && s.rayDecay < 2.0f)
        s.rayDecay += 0.2f * dt;
    // Falls from 1 to about 0 between 6 s and 11 s; the last step may end just below 0, until the
    // assignment after 16.5 s.
    if (L > 6.0f && s.rayAmount > 0.0f)
        s.rayAmount -= 0.2f * dt;
    if (L > 16.5f)
        s.rayAmount = 0.0f;
    if (L > 16.5f)
        s.mosaicAmount = 1.0f;
    // Grows by a share of itself, so it must start above 0: at 60 frames a second each step
    // multiplies it by 1.1.
    if (L > 16.5f && s.mosaicSize < 2000.0f)
        s.mosaicSize += 6.0f * s.mosaicSize * dt;

    Fpar& f = s.fpar;
    f.slowWave() = static_cast<float>(doubleSine(L / 2.0f) / 3.0 + 0.5);
    f.wave() = static_cast<float>(doubleSine(L) / 3.0 + 0.5);
    f.windowSize() = floatSize(view);
    f.clock() = L;
    f.camPosition() = {0.0f, 0.0f, 5.0f};

    ScreenPar& p = s.screenPar;
    p.rayAmount() = s.rayAmount;
    p.mosaicAmount() = s.mosaicAmount;
    p.windowSize() = floatSize(view);
    p.clock() = L;
    p.blockSize() = {s.mosaicSize, s.mosaicSize};
    p.rayDecay() = s.rayDecay;
    p.brightness() = s.brightness;
}

void draw(const SceneFrame& frame, const State& state)
{
    drawScenePasses(frame, state.fpar, {Logo}, state.screenPar, {}, state.letterbox);
}

const SceneDefinition definition = {
    .highQuality = {.postFragment = scene1PostFragment, .sceneFragment = scene1SceneFragment},
    // One source set for both qualities.
    .lowQuality = {.postFragment = scene1PostFragment, .sceneFragment = scene1SceneFragment},
    .textures = textures,
    .textureCount = std::size(textures),
};

// Made here, beside update and draw, so that the compiler can put them inside the scene's own.
std::unique_ptr<Scene> make()
{
    return std::make_unique<Runtime>(definition);
}

}  // namespace scene1
