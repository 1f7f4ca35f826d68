// What every scene has in common: two programs, textures, two uniform blocks and the two-pass
// draw into the render target and onto the window with a letterbox.
#pragma once
#include <array>
#include <cmath>
#include <initializer_list>
#include <type_traits>

#include "gl.h"
#include "load_times.h"
#include "program.h"
#include "render_shaders.h"  // the shared vertex programs
#include "uniform_block.h"

// The size of the window the frame is drawn for, in pixels.
struct ViewSize {
    int width = 0;
    int height = 0;
};

struct ProgramSources {
    const char* postFragment;
    const char* sceneFragment;
};

struct ScenePrograms {
    GLuint post = 0;
    GLuint scene = 0;
};

// One row of a scene's texture table: the file and how it loads, and where the draw binds it.
struct SceneTexture {
    const char* path;
    unsigned char mipmap;
    unsigned char flip;
    const char* sampler;
    int unit;
    // Read only at its base level by the high-quality programs (a bias of -100): there it is
    // minified without its mipmaps, the same texels without a level worked out for every read.
    bool baseLevelAtHighQuality = false;
};

struct TextureBinding {
    const char* sampler;
    int unit;
    GLuint texture;
};

// One scene: its static data and its per-frame update (envelopes and uniform blocks, no GL)
// and draw (GL only).
struct SceneDefinition {
    ProgramSources highQuality;
    ProgramSources lowQuality;
    const SceneTexture* textures;
    int textureCount;
    ScenePrograms* programs;
    GLuint* textureHandles;  // textureCount handles, 0 where a load failed
    void (*update)(float t, float dt, ViewSize view);
    void (*draw)();
    void (*reset)();  // the state back to its load-time values (see resetState)
};

// A scene's reset: its State object back to the values it has when the program starts.
template <auto& state>
void resetState()
{
    state = std::remove_reference_t<decltype(state)>{};
}

// The off-screen target every scene pass draws into, read by the post pass.
extern RenderTarget sceneTarget;
// Makes the scene target at the given size; false when the GL cannot.
bool createSceneTarget(int width, int height);

// Where the two passes draw: the scene pass into `scene`, the post pass into the framebuffer
// `post` (0: the window).
struct PassTargets {
    RenderTarget scene;
    GLuint post = 0;
};
// Sends the passes of the frames that follow to other targets (a frame drawn below the window's
// size); directPassesToWindow goes back to the scene target and the window.
void directPasses(const PassTargets& targets);
void directPassesToWindow();

// Builds (or rebuilds) both programs for the chosen quality; true when both exist.
bool buildScene(const SceneDefinition& scene, bool lowQuality, LoadTimes& times);
// Builds, then loads the textures in table order; false only when the build failed.
bool initialiseScene(const SceneDefinition& scene, bool lowQuality, LoadTimes& times);
void renderScene(const SceneDefinition& scene, float t, float dt, ViewSize view);

// Scene pass into the render target, then post pass onto the window, both as the rectangle
// (-1, -letterbox) to (1, letterbox) with everything outside cleared to black.
void drawScenePasses(const ScenePrograms& programs, const UniformBlock& fpar,
                     std::initializer_list<TextureBinding> sceneTextures, const UniformBlock& screenPar,
                     std::initializer_list<TextureBinding> postTextures, float letterbox);
// The same for a scene: its programs, and the rows of its texture table that each pass binds, in
// the order given.
void drawScenePasses(const SceneDefinition& scene, const UniformBlock& fpar, std::initializer_list<int> sceneRows,
                     const UniformBlock& screenPar, std::initializer_list<int> postRows, float letterbox);

// Window width and height as the blocks carry them.
std::array<float, 2> floatSize(ViewSize view);

// The sine of a single-precision argument, taken in double precision; the caller decides where
// the result becomes a float.
inline double doubleSine(float x)
{
    return std::sin(static_cast<double>(x));
}
