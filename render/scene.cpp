#include "scene.h"

#include "program.h"
#include "settings.h"
#include "texture.h"
#include "timeline.h"

namespace {

GLuint rebuild(GLuint previous, const char* vertexSource, const char* fragmentSource)
{
    if (previous)
        gl::deleteProgram(previous);
    return buildProgram(vertexSource, fragmentSource);
}

void bindTextures(GLuint program, std::initializer_list<TextureBinding> textures)
{
    for (const TextureBinding& binding : textures) {
        gl::uniform1i(gl::getUniformLocation(program, binding.sampler), binding.unit);
        gl::activeTexture(GL_TEXTURE0 + binding.unit);
        glBindTexture(GL_TEXTURE_2D, binding.texture);
    }
}

void drawPass(GLuint program, const char* blockName, const UniformBlock& block,
              std::initializer_list<TextureBinding> textures, std::initializer_list<TextureBinding> moreTextures,
              GLuint framebuffer, float letterbox)
{
    gl::useProgram(program);
    gl::uniform4fv(gl::getUniformLocation(program, blockName), 5, block.values);
    bindTextures(program, textures);
    bindTextures(program, moreTextures);
    gl::bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glRectf(-1.0f, -letterbox, 1.0f, letterbox);
}

}  // namespace

int buildScene(const SceneDefinition& scene)
{
    const ProgramSources& sources = demoSettings.lowQuality ? scene.lowQuality : scene.highQuality;
    scene.programs->post = rebuild(scene.programs->post, postVertexSource, sources.postFragment);
    if (!scene.programs->post)
        return 0;
    scene.programs->scene = rebuild(scene.programs->scene, sceneVertexSource, sources.sceneFragment);
    return scene.programs->scene != 0;
}

int initialiseScene(const SceneDefinition& scene)
{
    if (!buildScene(scene))
        return 0;
    for (int i = 0; i < scene.textureCount; ++i) {
        const TextureFile& file = scene.textures[i];
        scene.textureHandles[i] = loadTexture(file.path, file.mipmap, file.flip);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    return 1;
}

void renderScene(const SceneDefinition& scene, float t, float dt)
{
    scene.update(t, dt);
    scene.draw();
}

void drawScenePasses(const ScenePrograms& programs, const UniformBlock& fpar,
                     std::initializer_list<TextureBinding> sceneTextures, const UniformBlock& screenPar,
                     std::initializer_list<TextureBinding> postTextures, float letterbox)
{
    drawPass(programs.scene, "fpar", fpar, sceneTextures, {}, sceneTarget.framebuffer, letterbox);
    drawPass(programs.post, "screenPar", screenPar, {{"backBuffer", 3, sceneTarget.colorTexture}}, postTextures, 0,
             letterbox);
}

void setWindowSize(UniformBlock& block)
{
    block(3, X) = static_cast<float>(demoSettings.width);
    block(3, Y) = static_cast<float>(demoSettings.height);
}
