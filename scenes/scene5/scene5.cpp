#include "scenes/scene5/scene5.h"

#include <iterator>

#include "scenes/scene_shaders.h"

namespace scene5 {

State state;

namespace {

ScenePrograms programs;
const SceneTexture textures[] = {
    {"resources/5a", 1, 1, "convexa", 1},
    {"resources/5b", 1, 1, "year", 2},
    {"resources/29", 1, 1, "image", 0},
};
enum { EventLogo, Year, Image };
GLuint textureHandles[std::size(textures)];

void draw()
{
    drawScenePasses(definition, state.fpar, {EventLogo, Year, Image}, state.screenPar, {}, Letterbox);
}

}  // namespace

void update(float t, float dt, ViewSize view)
{
    const float L = t - Start;
    State& s = state;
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
    if (L > 10.0f) {
        if (s.logoMix > 0.0f)
            s.logoMix -= 3.0f * dt;
        if (s.fade > 0.0f)
            s.fade -= 1.0f * dt;
    }
    if (L > 0.0f && s.colourSplit > 0.0f)
        s.colourSplit -= 0.05f * dt;
    // One jolt each when the logo and the year arrive, even if one long frame passes both.
    if (L > 6.0f && !s.logoKickDone) {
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

const SceneDefinition definition = {
    {scene5PostFragment, scene5SceneFragment},
    {scene5PostFragment, scene5SceneFragment},  // one source set for both qualities
    textures,
    std::size(textures),
    &programs,
    textureHandles,
    update,
    draw,
    resetState<state>,
};

}  // namespace scene5
