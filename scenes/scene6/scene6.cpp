/*
 * Raises and lowers one fade value by dt, and sends it with a scaled clock to the two shader
 * passes. The fade and the clocks are what changes with time here; the other slots get constants
 * or the window size. The fade builds up over calls, so update has to run each frame before draw.
 */
#include "scenes/scene6/scene6.h"

#include <iterator>

#include "scenes/scene_shaders.h"

namespace scene6 {

namespace {

const SceneTexture textures[] = {
    {.path = "resources/n1", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1}};
enum { Noise };

}  // namespace

void update(State& s, float t, float dt, ViewSize view)
{
    const float L = t - Start;
    if (L > 0.0f && L < 20.0f && s.fade < 1.0f)
        s.fade += 0.4f * dt;
    // Proportional to the fade itself, so it halves about every ln(2) / 0.6 = 1.16 s and has no
    // fixed end; 5 s after L = 20 about 5% is left.
    if (L > 20.0f && s.fade > 0.0f)
        s.fade -= 0.6f * s.fade * dt;

    // Fixed values the scene program does not read.
    Fpar& f = s.fpar;
    f.foldOffset() = {0.372f, -0.21f, -1.045f};
    f.camPitch() = 3.141f;
    f.focalLength() = 0.8f;
    f.foldAngleX() = 6.254f;
    f.foldAngleY() = 0.245f;
    f.foldAngleZ() = -0.126f;
    f.camPosition() = {0.0f, 0.0f, -2.5f};

    f.windowSize() = floatSize(view);
    // Runs faster than local time, so L = 20 gives 24; before Start it is negative.
    f.clock() = 1.2f * L;

    ScreenPar& p = s.screenPar;
    p.dispersion() = Dispersion;
    p.windowSize() = floatSize(view);
    p.fade() = s.fade;
}

void draw(const SceneFrame& frame, const State& state)
{
    drawScenePasses(frame, state.fpar, {Noise}, state.screenPar, {}, Letterbox);
}

const SceneDefinition definition = {
    .highQuality = {.postFragment = scene6PostFragmentHigh, .sceneFragment = scene6SceneFragmentHigh},
    .lowQuality = {.postFragment = scene6PostFragmentLow, .sceneFragment = scene6SceneFragmentLow},
    .textures = textures,
    .textureCount = std::size(textures),
};

// Made here, beside update and draw, so that the compiler can put them inside the scene's own.
std::unique_ptr<Scene> make()
{
    return std::make_unique<Runtime>(definition);
}

}  // namespace scene6
