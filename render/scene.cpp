/*
 * Builds a scene's programs and textures, and draws its frames in two passes. The scene pass
 * renders into targets.scene, and the post pass samples that texture as "backBuffer" while drawing
 * into targets.post. Both drawScenePasses overloads turn their texture lists into binding
 * callbacks for drawPasses, which runs drawPass once for each pass. initialiseScene must have
 * filled the texture handles before the overload taking row numbers can bind them, while
 * buildScene can be run again alone to change quality.
 */
#include "render/scene.h"

#include "render/texture.h"

namespace {

// A previous value of 0 means nothing was built yet. GL puts off deleting a program that is still
// current until another one replaces it, so this may be called between frames.
GLuint rebuild(GLuint previous, const char* vertexSource, const char* fragmentSource)
{
    if (previous)
        gl::deleteProgram(previous);
    return buildProgram(vertexSource, fragmentSource);
}

void bind(GLuint program, const TextureBinding& binding)
{
    // Writes to the current program, so drawPass makes the program current before it calls the
    // binder. A sampler name the program lacks gives location -1, which GL ignores.
    gl::uniform1i(gl::getUniformLocation(program, binding.sampler), binding.unit);
    gl::activeTexture(GL_TEXTURE0 + binding.unit);
    glBindTexture(GL_TEXTURE_2D, binding.texture);
}

// bindTextures(program) binds the pass's own textures once its program is current.
template <typename BindTextures>
void drawPass(GLuint program, const char* blockName, const UniformBlock& block, BindTextures bindTextures,
              GLuint framebuffer, GLuint cornerBuffer, float letterbox)
{
    gl::useProgram(program);
    gl::uniform4fv(gl::getUniformLocation(program, blockName), UniformBlock::Vectors, block.values);
    bindTextures(program);
    gl::bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The clear ignores the viewport and covers the whole target, so the bars outside the
    // letterbox get the clear colour instead of an earlier frame's pixels.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Letterbox is the half height in clip space: 0.75 in a 1080-pixel-high view fills the middle
    // 810 rows and leaves 135 above and below, while 1 fills the view.
    drawRectangle(cornerBuffer, -1.0f, -letterbox, 1.0f, letterbox);
}

template <typename BindScene, typename BindPost>
void drawPasses(const PassTargets& targets, const ScenePrograms& programs, const UniformBlock& fpar,
                BindScene bindScene, const UniformBlock& screenPar, BindPost bindPost, float letterbox)
{
    const GLuint corners = targets.scene.cornerBuffer;
    drawPass(programs.scene, "fpar", fpar, bindScene, targets.scene.framebuffer, corners, letterbox);
    // The back buffer is bound first, then the scene's own post textures; one of those on
    // BackBufferUnit would replace it.
    const auto bindBackBufferAndPost = [&](GLuint program) {
        bind(program, {"backBuffer", BackBufferUnit, targets.scene.colorTexture});
        bindPost(program);
    };
    drawPass(programs.post, "screenPar", screenPar, bindBackBufferAndPost, targets.post, corners, letterbox);
}

// The minification each loaded texture of the scene takes at the chosen quality.
void chooseMinification(const Scene& scene, bool lowQuality)
{
    for (int i = 0; i < scene.definition.textureCount; ++i) {
        // Rows without the flag keep the filter they were loaded with, and a handle of 0 has no
        // texture to set.
        if (!scene.definition.textures[i].baseLevelAtHighQuality || !scene.textureHandles[i])
            continue;
        glBindTexture(GL_TEXTURE_2D, scene.textureHandles[i]);
        // Low quality blends between mipmap levels; high quality samples the base level alone. The
        // filter belongs to the texture object, so switching needs no reload.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, lowQuality ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

}  // namespace

RenderTarget createSceneTarget(ViewSize size)
{
    RenderTarget target;
    // Leaves the framebuffer bound for createRenderTexture on the next line, which attaches its
    // texture to it.
    target.framebuffer = createFramebuffer();
    target.colorTexture = createRenderTexture(size.width, size.height);
    target.cornerBuffer = createCornerBuffer();
    return target;
}

bool buildScene(Scene& scene, bool lowQuality, LoadTimes& times)
{
    LoadStopwatch watch;
    const ProgramSources& sources = lowQuality ? scene.definition.lowQuality : scene.definition.highQuality;
    // The post program comes first; if it could not be made, the scene program is left as it was
    // and the function returns false.
    scene.programs.post = rebuild(scene.programs.post, postVertexSource, sources.postFragment);
    if (scene.programs.post)
        scene.programs.scene = rebuild(scene.programs.scene, sceneVertexSource, sources.sceneFragment);
    times.programs += watch.lap();
    // Matters when the quality changes on a scene whose textures are already loaded.
    chooseMinification(scene, lowQuality);
    return scene.programs.post && scene.programs.scene;
}

bool initialiseScene(Scene& scene, bool lowQuality, LoadTimes& times, PicturesAhead* ahead,
                     const PictureFailureReport& report)
{
    // Programs come before textures, so a failure here returns before any picture is loaded.
    if (!buildScene(scene, lowQuality, times))
        return false;
    for (int i = 0; i < scene.definition.textureCount; ++i) {
        const SceneTexture& file = scene.definition.textures[i];
        // The result does not affect the return value: only the programs decide whether
        // initialising succeeded.
        scene.textureHandles[i] = loadTexture(file.path, file.mipmap, file.flip, times, ahead, report);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Needed again because the call inside buildScene ran before these textures were loaded.
    chooseMinification(scene, lowQuality);
    return true;
}

void renderScene(Scene& scene, float t, float dt, ViewSize view, const PassTargets& targets)
{
    // The update comes first so that the draw shows the state for this t.
    scene.update(t, dt, view);
    scene.draw(targets);
}

void drawScenePasses(const PassTargets& targets, const ScenePrograms& programs, const UniformBlock& fpar,
                     std::initializer_list<TextureBinding> sceneTextures, const UniformBlock& screenPar,
                     std::initializer_list<TextureBinding> postTextures, float letterbox)
{
    const auto bindAll = [](std::initializer_list<TextureBinding> textures) {
        // Copying an initializer_list copies only a reference to its array. That is enough here
        // because the caller's array lives until drawScenePasses returns, but a callback kept for
        // longer would dangle.
        return [textures](GLuint program) {
            for (const TextureBinding& binding : textures)
                bind(program, binding);
        };
    };
    drawPasses(targets, programs, fpar, bindAll(sceneTextures), screenPar, bindAll(postTextures), letterbox);
}

void drawScenePasses(const SceneFrame& frame, const UniformBlock& fpar, std::initializer_list<int> sceneRows,
                     const UniformBlock& screenPar, std::initializer_list<int> postRows, float letterbox)
{
    const Scene& scene = frame.scene;
    const auto bindRows = [&scene](std::initializer_list<int> rows) {
        // The same lifetime rule holds for rows, and scene is captured by reference.
        return [&scene, rows](GLuint program) {
            for (int row : rows) {
                const SceneTexture& file = scene.definition.textures[row];
                // A row number indexes both the definition's textures and the loaded handles, so
                // the two must keep the same order, as initialiseScene fills them.
                bind(program, {file.sampler, file.unit, scene.textureHandles[static_cast<size_t>(row)]});
            }
        };
    };
    drawPasses(frame.targets, scene.programs, fpar, bindRows(sceneRows), screenPar, bindRows(postRows), letterbox);
}

std::array<float, 2> floatSize(ViewSize view)
{
    return {static_cast<float>(view.width), static_cast<float>(view.height)};
}
