/*
 * Holds back fast brightness changes by redrawing the window's finished picture against the one
 * shown before it. Each call to limit copies the window into one texture, draws the program's
 * blend of both textures over the window, then copies the result into the other texture for the
 * next call. GL objects are made on the first call, so a context must be current by then.
 */
#include "render/gentle_frame.h"

#include "render/program.h"
#include "render/render_shaders.h"

namespace {

// Units 3 and 4: every scene pass binds its own textures again, so after the frame they are free.
constexpr int PictureUnit = 3;
constexpr int PreviousUnit = 4;

// The copies are RGB: the frame's colour is all the limit reads, and a window without alpha (a
// browser's opaque canvas) can only be copied into a texture without it.
void sizeCopyTexture(GLuint texture, ViewSize size)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size.width, size.height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
}

GLuint createCopyTexture(ViewSize size)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    sizeCopyTexture(texture, size);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Only level 0 exists, and the default minifying filter expects mipmaps, without which the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

}  // namespace

// Reads the bound framebuffer and leaves the texture bound to the active unit, so the caller
// chooses both first.
void GentleFrame::copyWindowInto(GLuint texture) const
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, size_.width, size_.height);
}

void GentleFrame::limit(ViewSize window, float t)
{
    if (program_ == 0) {
        program_ = buildProgram(stretchVertexSource, gentleFragmentSource);
        picture_ = createCopyTexture(window);
        previous_ = createCopyTexture(window);
        corners_ = createCornerBuffer();
        size_ = window;
    }
    if (window.width != size_.width || window.height != size_.height) {
        for (GLuint texture : {picture_, previous_})
            sizeCopyTexture(texture, window);
        size_ = window;
        // Resizing left the textures' contents undefined, so this frame must not be blended with
        // them.
        havePrevious_ = false;
    }
    gl::bindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::activeTexture(GL_TEXTURE0 + PictureUnit);
    if (havePrevious_ && t >= previousTime_) {
        copyWindowInto(picture_);
        gl::activeTexture(GL_TEXTURE0 + PreviousUnit);
        glBindTexture(GL_TEXTURE_2D, previous_);
        gl::useProgram(program_);
        gl::uniform1i(gl::getUniformLocation(program_, "picture"), PictureUnit);
        gl::uniform1i(gl::getUniformLocation(program_, "previous"), PreviousUnit);
        // At 60 frames a second this is 0.5 / 60, about 0.0083; an unchanged t gives 0.
        const GLfloat limit[4] = {GentleChangePerSecond * (t - previousTime_), 0.0f, 0.0f, 0.0f};
        gl::uniform4fv(gl::getUniformLocation(program_, "limit"), 1, limit);
        glViewport(0, 0, size_.width, size_.height);
        drawRectangle(corners_, -1.0f, -1.0f, 1.0f, 1.0f);
    }
    // Copied after the draw, so the next frame is compared with what was shown, not with the
    // unlimited picture.
    gl::activeTexture(GL_TEXTURE0 + PreviousUnit);
    copyWindowInto(previous_);
    gl::activeTexture(GL_TEXTURE0);
    previousTime_ = t;
    havePrevious_ = true;
}
