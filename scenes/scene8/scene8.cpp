#include "scenes/scene8/scene8.h"

#include <cmath>
#include <iterator>

#include "scenes/scene_shaders.h"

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

    Fpar& f = s.fpar;
    f.panelOffset() = s.panelOffset;
    f.windowSize() = floatSize(view);
    f.clock() = 1.2f * L;
    // Fixed values the scene program does not read.
    f.camYaw() = 2.54f;
    f.camPitch() = 0.198f;
    f.camRoll() = 1.16f;
    f.focalLength() = 0.8f;
    f.camPosition() = {-2.6f, 2.6f, 2.3f};

    if (s.brightness < 1.0f && L < 30.0f)
        s.brightness += 1.0f * dt;
    if (L > 37.0f && s.brightness > 0.0f)
        s.brightness -= 0.5f * dt;

    ScreenPar& p = s.screenPar;
    p.dispersion() = Dispersion;
    p.windowSize() = floatSize(view);
    p.brightness() = s.brightness;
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
