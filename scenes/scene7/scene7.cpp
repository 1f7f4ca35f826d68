#include "scenes/scene7/scene7.h"

#include <cmath>
#include <iterator>

#include "scenes/scene_shaders.h"

namespace scene7 {

namespace {

// The noise is the scene pass's; the three greetings are the post pass's.
const SceneTexture textures[] = {
    {.path = "resources/n1", .mipmap = true, .flip = true, .sampler = "texture0", .unit = 1},
    {.path = "resources/7a", .mipmap = true, .flip = true, .sampler = "merovane", .unit = 0},
    {.path = "resources/7b", .mipmap = true, .flip = true, .sampler = "talquin", .unit = 1},
    {.path = "resources/7c", .mipmap = true, .flip = true, .sampler = "sorbel", .unit = 2},
};
enum { Noise, Merovane, Talquin, Sorbel };

void fillFpar(State& s, float L, ViewSize view)
{
    Fpar& f = s.fpar;
    f.foldSize() = s.foldSize;
    f.camYaw() = s.camYaw;
    f.camPitch() = s.camPitch;
    f.camRoll() = s.camRoll;
    f.focalLength() = 0.8f;
    f.cubePosition() = {s.cubeX, s.cubeY, s.cubeZ};
    f.windowSize() = floatSize(view);
    f.clock() = 1.2f * L;
    f.camPosition() = {s.camX, s.camY, s.camZ};
}

void fillScreenPar(State& s, ViewSize view)
{
    ScreenPar& p = s.screenPar;
    p.greetFade1() = s.greetFade1;
    p.greetFade2() = s.greetFade2;
    p.greetFade3() = s.greetFade3;
    p.dispersion() = Dispersion;
    p.windowSize() = floatSize(view);
    p.brightness() = s.brightness;
}

}  // namespace

// One ordered list: later steps see what earlier ones wrote. The terms marked per frame are
// added once a frame, whatever dt is. The sines here are single-precision ones.
void update(State& s, float t, float dt, ViewSize view)
{
    const float L = t - Start;

    if (L > 0.0f && L < CutTime) {
        s.cubeX = 3.0f * std::sin(L / 5.0f + 2.0f) - 2.3f;
        s.cubeY = 0.5f * std::sin(L / 3.0f + 2.0f) + 4.0f;
    }
    if (L > CutTime) {
        s.cubeX += 0.01f * std::sin(1.2f * L);   // per frame
        s.cubeY = s.camY + 1.0f;                 // the camera height of the previous frame
        s.cubeZ += 0.005f * std::sin(2.2f * L);  // per frame
    }
    if (L > 0.0f && L < 29.0f) {
        if (s.foldSize < 1.1f)
            s.foldSize += 0.01f * dt;
        if (s.camYaw > 1.271f)
            s.camYaw -= 0.05f * dt;
        if (s.camPitch < 2.216f)
            s.camPitch += 0.07f * dt;
        if (s.camRoll < 1.774f)
            s.camRoll += 0.03f * dt;
    }
    if (L > CutTime) {
        // The cut, once: replaces what the steps above did to these values in this frame.
        if (!s.cutDone) {
            s.camYaw = -0.306f;
            s.camPitch = 1.329f;
            s.camRoll = 0.526f;
            s.cubeZ = 3.186f;
            s.cubeX = -2.7f;
            s.camX = -2.7f;
            s.camZ = 3.106f;
            s.foldSize = 0.87f;
            s.cutDone = true;
        }
        s.camY = 0.75f * (L - CutTime) - 13.329f;
        if (s.foldSize < 2.0f)
            s.foldSize += 0.03f * dt;
        s.camYaw += 0.002f * std::sin(1.2f * L);  // per frame
        s.camPitch += 0.003f * std::sin(L);       // per frame
        s.camZ += 0.003f * std::sin(0.6f * L);    // per frame
    }
    fillFpar(s, L, view);

    if (L > 0.0f && L < 20.0f && s.brightness < 1.0f)
        s.brightness += 0.4f * dt;
    if (L > 5.0f && L < 10.0f && s.greetFade1 < 1.0f)
        s.greetFade1 += 0.4f * dt;
    if (L > 10.0f && L < 15.0f && s.greetFade2 < 1.0f)
        s.greetFade2 += 0.4f * dt;
    if (L > 15.0f && L < 20.0f && s.greetFade3 < 1.0f)
        s.greetFade3 += 0.4f * dt;
    if (L > 10.0f && s.greetFade1 > 0.0f)
        s.greetFade1 -= 0.2f * dt;
    if (L > 15.0f && s.greetFade2 > 0.0f)
        s.greetFade2 -= 0.2f * dt;
    if (L > 20.0f && s.greetFade3 > 0.0f)
        s.greetFade3 -= 0.2f * dt;
    if (L > 25.0f && L < CutTime && s.brightness > 0.0f)
        s.brightness -= 1.3f * s.brightness * dt;
    if (L > CutTime && L < 40.0f && s.brightness < 1.0f)
        s.brightness += 0.5f * dt;
    if (L > 58.0f && s.brightness > 0.0f)
        s.brightness -= 1.5f * s.brightness * dt;
    fillScreenPar(s, view);
}

void draw(const SceneFrame& frame, const State& state)
{
    drawScenePasses(frame, state.fpar, {Noise}, state.screenPar, {Merovane, Talquin, Sorbel}, Letterbox);
}

const SceneDefinition definition = {
    .highQuality = {.postFragment = scene7PostFragmentHigh, .sceneFragment = scene7SceneFragmentHigh},
    .lowQuality = {.postFragment = scene7PostFragmentLow, .sceneFragment = scene7SceneFragmentLow},
    .textures = textures,
    .textureCount = std::size(textures),
};

// Made here, beside update and draw, so that the compiler can put them inside the scene's own.
std::unique_ptr<Scene> make()
{
    return std::make_unique<Runtime>(definition);
}

}  // namespace scene7
