#include "scenes/scene8/scene8.h"

#include <cmath>
#include <iterator>

#include "scenes/scene_shaders.h"

namespace scene8 {

namespace {

// Picture k is row k - 1; each is bound alone, to the one sampler.
const SceneTexture textures[] = {
    {.path = "resources/1", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1},
    {.path = "resources/2", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1},
    {.path = "resources/3", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1},
    {.path = "resources/4", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1},
    {.path = "resources/5", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1},
    {.path = "resources/6", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1},
    {.path = "resources/7", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1},
    {.path = "resources/8", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1},
    {.path = "resources/9", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1},
    {.path = "resources/10", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1},
    {.path = "resources/11", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1},
    {.path = "resources/12", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1},
    {.path = "resources/13", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1},
    {.path = "resources/14", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1},
    {.path = "resources/15", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1},
    {.path = "resources/16", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1},
    {.path = "resources/17", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1},
    {.path = "resources/18", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1},
    {.path = "resources/19", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1},
    {.path = "resources/20", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1},
};
static_assert(std::size(textures) == PictureCount);

}  // namespace

int boundPicture(float imageIndex)
{
    for (int k = 1; k <= PictureCount; ++k)
        if (imageIndex == static_cast<float>(k))
            return k;
    return 0;
}

void update(State& s, float t, float dt, ViewSize view)
{
    const float L = t - Start;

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

void draw(const SceneFrame& frame, const State& state)
{
    // Past the last picture nothing is bound, so unit 1 keeps picture 20 (hidden by then).
    const int picture = boundPicture(state.imageIndex);
    if (picture)
        drawScenePasses(frame, state.fpar, {picture - 1}, state.screenPar, {}, Letterbox);
    else
        drawScenePasses(frame, state.fpar, {}, state.screenPar, {}, Letterbox);
}

const SceneDefinition definition = {
    .highQuality = {.postFragment = scene8PostFragmentHigh, .sceneFragment = scene8SceneFragmentHigh},
    .lowQuality = {.postFragment = scene8PostFragmentLow, .sceneFragment = scene8SceneFragmentLow},
    .textures = textures,
    .textureCount = std::size(textures),
};

// Made here, beside update and draw, so that the compiler can put them inside the scene's own.
std::unique_ptr<Scene> make()
{
    return std::make_unique<Runtime>(definition);
}

}  // namespace scene8
