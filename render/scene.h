// What every scene has in common: two programs, textures, two uniform blocks and the two-pass
// draw into the render target and onto the window with a letterbox.
#pragma once
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "render/gl.h"
#include "render/load_times.h"
#include "render/program.h"
#include "render/render_shaders.h"  // the shared vertex programs
#include "render/texture.h"
#include "render/uniform_block.h"
#include "render/view_size.h"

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

// The texture unit of the post pass's own texture, the scene pass's picture (backBuffer): no
// scene table binds a texture of its own there.
constexpr int BackBufferUnit = 3;

struct TextureBinding {
    const char* sampler;
    int unit;
    GLuint texture;
};

// One scene's static data: its programs' sources and its texture table.
struct SceneDefinition {
    ProgramSources highQuality;
    ProgramSources lowQuality;
    const SceneTexture* textures;
    int textureCount;
};

// Where one frame's two passes draw: the scene pass into `scene` (its rectangles from its corner
// buffer), the post pass into the framebuffer `post` (0: the window).
struct PassTargets {
    RenderTarget scene;
    GLuint post = 0;
};

// The off-screen target the scene passes of frames at the window's size draw into, at that size;
// its colour texture is 0 when the GL cannot make it.
RenderTarget createSceneTarget(ViewSize size);

// Frame delta: t minus the previous call's t; the first call gets its whole t.
class FrameClock {
public:
    float advance(float t)
    {
        const float dt = t - previous_;
        previous_ = t;
        return dt;
    }

private:
    float previous_ = 0.0f;
};

// One scene as a run holds it: its table, its GL objects, and its state behind a per-frame update
// (envelopes and uniform blocks, no GL) and draw (GL only).
class Scene {
public:
    explicit Scene(const SceneDefinition& definition)
        : definition(definition), textureHandles(static_cast<size_t>(definition.textureCount))
    {
    }
    virtual ~Scene() = default;

    virtual void update(float t, float dt, ViewSize view) = 0;
    // Updates without drawing at the frame times j / fps for j from `first` up to `last` (not
    // included) while they are before `end`, each with its delta from `clock` and no view (every
    // update writes the view afresh before its scene draws); gives the first j not stepped. One
    // call for a run of frames keeps a seek as fast as direct calls would.
    virtual long stepFrames(long first, long last, double fps, float end, FrameClock& clock) = 0;
    // Draws both passes into `targets`.
    virtual void draw(const PassTargets& targets) const = 0;
    // The state back to its load-time values.
    virtual void reset() = 0;

    const SceneDefinition& definition;
    ScenePrograms programs;
    std::vector<GLuint> textureHandles;  // one per table row, 0 where a load failed
};

// A scene as one frame draws it: its programs and textures, and where the frame's passes draw.
struct SceneFrame {
    const Scene& scene;
    const PassTargets& targets;
};

// A scene whose state is a `State` value (its load-time values are its initialisers), written by
// `Update` and drawn by `Draw`.
template <typename State, void (*Update)(State&, float, float, ViewSize), void (*Draw)(const SceneFrame&, const State&)>
class SceneOf final : public Scene {
public:
    explicit SceneOf(const SceneDefinition& definition) : Scene(definition) {}

    void update(float t, float dt, ViewSize view) override { Update(state, t, dt, view); }
    long stepFrames(long first, long last, double fps, float end, FrameClock& clock) override
    {
        long j = first;
        for (; j < last; ++j) {
            const float t = static_cast<float>(j / fps);
            if (!(t < end))
                break;
            Update(state, t, clock.advance(t), ViewSize{});
        }
        return j;
    }
    void draw(const PassTargets& targets) const override { Draw({*this, targets}, state); }
    void reset() override { state = State{}; }

    State state;
};

// Builds (or rebuilds) both programs for the chosen quality; true when both exist.
bool buildScene(Scene& scene, bool lowQuality, LoadTimes& times);
// Builds, then loads the textures in table order; false only when the build failed.
// With `ahead`, the pictures come from what the run made ahead.
bool initialiseScene(Scene& scene, bool lowQuality, LoadTimes& times, PicturesAhead* ahead = nullptr,
                     const PictureFailureReport& report = nullptr);
void renderScene(Scene& scene, float t, float dt, ViewSize view, const PassTargets& targets);

// Scene pass into the targets' scene target, then post pass into their post framebuffer, both as
// the rectangle (-1, -letterbox) to (1, letterbox) with everything outside cleared to black.
void drawScenePasses(const PassTargets& targets, const ScenePrograms& programs, const UniformBlock& fpar,
                     std::initializer_list<TextureBinding> sceneTextures, const UniformBlock& screenPar,
                     std::initializer_list<TextureBinding> postTextures, float letterbox);
// The same for a scene's frame: its programs, and the rows of its texture table that each pass
// binds, in the order given.
void drawScenePasses(const SceneFrame& frame, const UniformBlock& fpar, std::initializer_list<int> sceneRows,
                     const UniformBlock& screenPar, std::initializer_list<int> postRows, float letterbox);

// Window width and height as the blocks carry them.
std::array<float, 2> floatSize(ViewSize view);

// The sine of a single-precision argument, taken in double precision; the caller decides where
// the result becomes a float.
inline double doubleSine(float x)
{
    return std::sin(static_cast<double>(x));
}
