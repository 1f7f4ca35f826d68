/*
 * Stretches a smaller picture over the viewport: one function builds the program, the other gives
 * it the source size and draws a single full rectangle.
 */
#include "render/upscale.h"

#include "render/program.h"
#include "render/render_shaders.h"

GLuint buildUpscaleProgram()
{
    return buildProgram(stretchVertexSource, upscaleFragmentSource);
}

void drawUpscaled(GLuint upscaleProgram, int unit, ViewSize source, GLuint cornerBuffer)
{
    gl::useProgram(upscaleProgram);
    gl::uniform1i(gl::getUniformLocation(upscaleProgram, "picture"), unit);
    const float width = static_cast<float>(source.width);
    const float height = static_cast<float>(source.height);
    // The texel size goes along: 640 x 360 adds 1/640 and 1/360, so neither side may be zero.
    const GLfloat size[4] = {width, height, 1.0f / width, 1.0f / height};
    gl::uniform4fv(gl::getUniformLocation(upscaleProgram, "source"), 1, size);
    // The taps are whole texels, read at their centres: nearest filtering reads each once.
    GLint filter = GL_NEAREST;
    // These calls act on the active texture unit, so `unit` must be the active one here.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    drawRectangle(cornerBuffer, -1.0f, -1.0f, 1.0f, 1.0f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}
