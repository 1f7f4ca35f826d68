#include "scene8.h"

#include <cmath>
#include <iterator>

#include "scene_shaders.h"

namespace scene8 {

State state;

namespace {

ScenePrograms programs;
// Picture k is row k - 1; each is bound alone, to the one sampler.
const SceneTexture textures[] = {
    {"resources/1", 1, 1, "texture0", 1},  {"resources/2", 1, 1, "texture0", 1},  {"resources/3", 1, 1, "texture0", 1},
    {"resources/4", 1, 1, "texture0", 1},  {"resources/5", 1, 1, "texture0", 1},  {"resources/6", 1, 1, "texture0", 1},
    {"resources/7", 1, 1, "texture0", 1},  {"resources/8", 1, 1, "texture0", 1},  {"resources/9", 1, 1, "texture0", 1},
    {"resources/10", 1, 1, "texture0", 1}, {"resources/11", 1, 1, "texture0", 1}, {"resources/12", 1, 1, "texture0", 1},
    {"resources/13", 1, 1, "texture0", 1}, {"resources/14", 1, 1, "texture0", 1}, {"resources/15", 1, 1, "texture0", 1},
    {"resources/16", 1, 1, "texture0", 1}, {"resources/17", 1, 1, "texture0", 1}, {"resources/18", 1, 1, "texture0", 1},
    {"resources/19", 1, 1, "texture0", 1}, {"resources/20", 1, 1, "texture0", 1},
};
static_assert(std::size(textures) == PictureCount);
GLuint textureHandles[std::size(textures)];

void draw()
{
    // Past the last picture nothing is bound, so unit 1 keeps picture 20 (hidden by then).
    const int picture = boundPicture(state.imageIndex);
    if (picture)
        drawScenePasses(definition, state.fpar, {picture - 1}, state.screenPar, {}, Letterbox);
    else
        drawScenePasses(definition, state.fpar, {}, state.screenPar, {}, Letterbox);
}

}  // namespace

int boundPicture(float imageIndex)
{
    for (int k = 1; k <= PictureCount; ++k)
        if (imageIndex == static_cast<float>(k))
            return k;
    return 0;
}

void update(float t, float dt, ViewSize view)
{
    const float L = t - Start;
    State& s = state;

    // The picture change reads and sets several values at once, so it runs as one ordered list.
    if (L > 1.75f) {
        // Saw tooth from 0.315 down to 0 every 1.75 s: the panel waits at a station ahead.
        if (s.panelOffset > 0.0f)
            s.panelOffset = static_cast<float>(0.315 - std::fmod(0.18 * static_cast<double>(L), 0.315));
        // At most one change per frame, however long the frame.
        if (L > s.nextSwitch + 1.85f) {
            s.nextSwitch += 1.75f;
            s.imageIndex += 1.0f;
        }
    }
    if (s.imageIndex > 20.0f)
        s.panelOffset = 1.0f;

    UniformBlock& f = s.fpar;
    f[0].x = s.panelOffset;
    // Slots 1 and 4 carry values the scene program does not read.
    f[1].x = 2.54f;
    f[1].y = 0.198f;
    f[1].z = 1.16f;
    f[1].w = 0.8f;
    setWindowSize(f, view);
    f[3].w = 1.2f * L;
    f[4].x = -2.6f;
    f[4].y = 2.6f;
    f[4].z = 2.3f;

    if (s.brightness < 1.0f && L < 30.0f)
        s.brightness += 1.0f * dt;
    if (L > 37.0f && s.brightness > 0.0f)
        s.brightness -= 0.5f * dt;

    UniformBlock& p = s.screenPar;
    p[2].y = Dispersion;
    setWindowSize(p, view);
    p[3].w = s.brightness;
}

const SceneDefinition definition = {
    {scene8PostFragmentHigh, scene8SceneFragmentHigh},
    {scene8PostFragmentLow, scene8SceneFragmentLow},
    textures,
    std::size(textures),
    &programs,
    textureHandles,
    update,
    draw,
    resetState<state>,
};

}  // namespace scene8
