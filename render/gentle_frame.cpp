#include "render/gentle_frame.h"

#include "render/program.h"
#include "render/render_shaders.h"

namespace {

// Units 3 and 4: every scene pass binds its own textures again, so after the frame they are free.
constexpr int PictureUnit = 3;
constexpr int PreviousUnit = 4;

GLuint program = 0;
GLuint picture = 0;   // the frame as drawn
GLuint previous = 0;  // the frame shown before, as limited
ViewSize size;
float previousTime = 0.0f;
bool havePrevious = false;

void copyWindowInto(GLuint texture)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, size.width, size.height);
}

}  // namespace

void limitFrameChange(ViewSize window, float t)
{
    if (program == 0) {
        program = buildProgram(stretchVertexSource, gentleFragmentSource);
        picture = createRenderTexture(window.width, window.height);
        previous = createRenderTexture(window.width, window.height);
        size = window;
    }
    if (window.width != size.width || window.height != size.height) {
        for (GLuint texture : {picture, previous}) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, window.width, window.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        }
        size = window;
        havePrevious = false;
    }
    gl::bindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::activeTexture(GL_TEXTURE0 + PictureUnit);
    const bool limited = havePrevious && t >= previousTime;
    if (limited) {
        copyWindowInto(picture);
        gl::activeTexture(GL_TEXTURE0 + PreviousUnit);
        glBindTexture(GL_TEXTURE_2D, previous);
        gl::useProgram(program);
        gl::uniform1i(gl::getUniformLocation(program, "picture"), PictureUnit);
        gl::uniform1i(gl::getUniformLocation(program, "previous"), PreviousUnit);
        const GLfloat limit[4] = {GentleChangePerSecond * (t - previousTime), 0.0f, 0.0f, 0.0f};
        gl::uniform4fv(gl::getUniformLocation(program, "limit"), 1, limit);
        glViewport(0, 0, size.width, size.height);
        drawRectangle(sceneTarget.cornerBuffer, -1.0f, -1.0f, 1.0f, 1.0f);
    }
    gl::activeTexture(GL_TEXTURE0 + PreviousUnit);
    copyWindowInto(previous);
    gl::activeTexture(GL_TEXTURE0);
    previousTime = t;
    havePrevious = true;
}
