#include "scenes/scene2/scene2.h"

#include <iterator>

#include "scenes/scene_shaders.h"

namespace scene2 {

namespace {

const SceneTexture textures[] = {
    {.path = "resources/n1", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1}};
enum { Noise };

}  // namespace

namespace {

// The fold turns one way, then back, then slowly on; the camera tilts upright meanwhile and, from
// 24 s on, turns about the vertical axis.
void turnFold(State& s, float L, float dt)
{
    if (L > 7.0f && L < 15.0f) {
        if (s.foldAngleX < 6.438f)
            s.foldAngleX += 0.1f * dt;
        if (s.foldAngleY > 0.107f)
            s.foldAngleY -= 0.1f * dt;
        if (s.foldAngleZ > -0.739f)
            s.foldAngleZ -= 0.1f * dt;
        if (s.camPitch > 0.0f)
            s.camPitch -= 1.0f * dt;
    }
    if (L > 15.0f && L < 23.0f) {
        if (s.foldAngleX > 6.09f)
            s.foldAngleX -= 0.1f * dt;
        if (s.foldAngleY < 0.227f)
            s.foldAngleY += 0.1f * dt;
        if (s.foldAngleZ < -0.333f)
            s.foldAngleZ += 0.1f * dt;
        if (s.foldOffsetX < 0.465f)
            s.foldOffsetX += 0.1f * dt;
    }
    if (L > 24.0f) {
        if (s.foldAngleX > 5.629f)
            s.foldAngleX -= 0.01f * dt;
        if (s.foldAngleY < 1.072f)
            s.foldAngleY += 0.01f * dt;
        if (s.foldAngleZ < -0.346f)
            s.foldAngleZ += 0.01f * dt;
        if (s.foldOffsetX > 0.297f)
            s.foldOffsetX -= 0.01f * dt;
        if (s.camYaw < 3.141f)
            s.camYaw += 0.2f * dt;
    }
}

// Two jolts that die out, and the camera's jitter by the shake.
void shakeCamera(State& s, float L, float dt)
{
    if (L > 16.5f && !s.firstJoltDone) {
        s.shake = 0.05f;
        s.firstJoltDone = true;
    }
    if (L > 17.5f && !s.secondJoltDone) {
        s.shake = 0.05f;
        s.secondJoltDone = true;
    }
    if (s.shake > 0.0f)
        s.shake -= 0.05f * dt;
    // The jitter is added once per frame, deliberately not scaled by dt: a higher frame rate
    // shakes harder and leaves a different lasting offset.
    s.camYaw += static_cast<float>(doubleSine(80.0f * L)) * s.shake;
    s.camPitch += static_cast<float>(doubleSine(100.0f * L)) * s.shake;
}

// The fade in from black, and from 37 s on the burn-out to white through a growing lens and
// shake.
void light(State& s, float L, float dt)
{
    if (L > 0.0f && s.brightness < 1.0f)
        s.brightness += 0.4f * dt;
    if (L > 37.0f) {
        if (s.brightness < 500.0f)
            s.brightness += 0.4f * s.brightness * dt;
        if (s.lensStrength < 10.0f)
            s.lensStrength += 0.1f * dt;
        if (s.shake < 1.0f)
            s.shake += 0.055f * dt;
    }
}

}  // namespace

void update(State& s, float t, float dt, ViewSize view)
{
    const float L = t - Start;
    // The turning and the jolts touch different values: the turning may come first as a whole.
    turnFold(s, L, dt);
    shakeCamera(s, L, dt);
    light(s, L, dt);

    Fpar& f = s.fpar;
    f.foldOffset() = {s.foldOffsetX, -0.21f, -1.045f};
    f.camYaw() = s.camYaw;
    f.camPitch() = s.camPitch;
    f.focalLength() = 0.8f;
    f.foldAngleX() = s.foldAngleX;
    f.foldAngleY() = s.foldAngleY;
    f.foldAngleZ() = s.foldAngleZ;
    f.windowSize() = floatSize(view);
    f.clock() = 1.2f * L;
    f.camPosition() = {0.0f, 0.0f, -2.5f};  // the camera stands still; the tunnel moves

    ScreenPar& p = s.screenPar;
    p.dispersion() = Dispersion;
    p.windowSize() = floatSize(view);
    p.lensStrength() = s.lensStrength;
    p.brightness() = s.brightness;
}

void draw(const SceneFrame& frame, const State& state)
{
    drawScenePasses(frame, state.fpar, {Noise}, state.screenPar, {}, Letterbox);
}

const SceneDefinition definition = {
    .highQuality = {.postFragment = scene2PostFragmentHigh, .sceneFragment = scene2SceneFragmentHigh},
    .lowQuality = {.postFragment = scene2PostFragmentLow, .sceneFragment = scene2SceneFragmentLow},
    .textures = textures,
    .textureCount = std::size(textures),
};

// Made here, beside update and draw, so that the compiler can put them inside the scene's own.
std::unique_ptr<Scene> make()
{
    return std::make_unique<Runtime>(definition);
}

}  // namespace scene2
