/*
 * Fades a picture in, brings two overlays in at 6 s and 8 s of local time, and fades out from 10
 * s. The update moves the values in State by dt, then copies them into the two blocks that draw
 * passes on. State also remembers which jolts have fired, so a replay needs a fresh State.
 */
#include "scenes/scene5/scene5.h"

#include <iterator>

#include "scenes/scene_shaders.h"

namespace scene5 {

namespace {

const SceneTexture textures[] = {
    {.path = "resources/5a", .mipmap = true, .flip = true, .sampler = "convexa", .unit = 1},
    {.path = "resources/5b", .mipmap = true, .flip = true, .sampler = "year", .unit = 2},
    {.path = "resources/29", .mipmap = true, .flip = true, .sampler = "image", .unit = 0},
};
enum { EventLogo, Year, Image };

}  // namespace

void update(State& s, float t, float dt, ViewSize view)
{
    const float L = t - Start;
    if (L > 0.0f) {
        if (L < 6.0f && s.fade < 1.0f)
            s.fade += 0.3f * dt;
        if (s.zoom > 0.01f)
            s.zoom -= 0.04f * dt;
    }
    if (L > 6.0f && L < 7.0f && s.logoMix < 1.0f)
        s.logoMix += 5.0f * dt;
    if (L > 8.0f && s.yearMix < 1.0f)
        s.yearMix += 5.0f * dt;
    // yearMix has no falling rule and stays up while fade drops from 1 to 0 in about 1 s, ending
    // near L = 11, where scene 6 starts (149 + 11 = 160).
    if (L > 10.0f) {
        if (s.logoMix > 0.0f)
            s.logoMix -= 3.0f * dt;
        if (s.fade > 0.0f)
            s.fade -= 1.0f * dt;
    }
    // Runs before the jolts below, so the frame that sets 0.02 shows it in full; at 0.05 per
    // second it is gone in 0.4 s.
    if (L > 0.0f && s.colourSplit > 0.0f)
        s.colourSplit -= 0.05f * dt;
    // One jolt each when the logo and the year arrive, even if one long frame passes both.
    if (L > 6.0f && !s.logoKickDone) {
        // Without the flag the split would be set back to 0.02 on every later frame and could not
        // die away.
        s.logoKickDone = true;
        s.colourSplit = 0.02f;
    }
    if (L > 8.0f && !s.yearKickDone) {
        s.yearKickDone = true;
        s.colourSplit = 0.02f;
    }

    Fpar& f = s.fpar;
    f.yearMix() = s.yearMix;
    f.logoMix() = s.logoMix;
    f.fade() = s.fade;
    f.zoom() = s.zoom;
    f.windowSize() = floatSize(view);
    f.clock() = L;

    ScreenPar& p = s.screenPar;
    p.splitMix() = SplitMix;
    p.windowSize() = floatSize(view);
    p.clock() = L;
    p.colourSplit() = s.colourSplit;
}

void draw(const SceneFrame& frame, const State& state)
{
    drawScenePasses(frame, state.fpar, {EventLogo, Year, Image}, state.screenPar, {}, Letterbox);
}

const SceneDefinition definition = {
    .highQuality = {.postFragment = scene5PostFragment, .sceneFragment = scene5SceneFragment},
    // One source set for both qualities.
    .lowQuality = {.postFragment = scene5PostFragment, .sceneFragment = scene5SceneFragment},
    .textures = textures,
    .textureCount = std::size(textures),
};

// Made here, beside update and draw, so that the compiler can put them inside the scene's own.
std::unique_ptr<Scene> make()
{
    return std::make_unique<Runtime>(definition);
}

}  // namespace scene5
