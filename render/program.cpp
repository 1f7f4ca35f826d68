/*
 * Wraps the GL calls that make a pass possible: building a program, making an off-screen target
 * and drawing the rectangle a pass fills. The target functions communicate through GL's bindings,
 * so createFramebuffer must come directly before createRenderTexture, which attaches to whatever
 * framebuffer is bound. Programs and rectangles meet at CornerAttribute, fixed at link time and
 * fed at each draw.
 */
#include "render/program.h"

#include <cstdio>

GLuint buildProgram(const char* vertexSource, const char* fragmentSource)
{
    const GLuint vertexShader = gl::createShader(GL_VERTEX_SHADER);
    const GLuint fragmentShader = gl::createShader(GL_FRAGMENT_SHADER);
    gl::shaderSource(vertexShader, vertexSource);
    gl::compileShader(vertexShader);
    gl::shaderSource(fragmentShader, fragmentSource);
    gl::compileShader(fragmentShader);
    std::printf("Linking shader program.\n");
    std::fflush(stdout);  // a log shows each step as it happens, whatever the buffering
    const GLuint program = gl::createProgram();
    gl::attachShader(program, vertexShader);
    gl::attachShader(program, fragmentShader);
    // An attribute location takes effect only at the next link, so this has to precede
    // linkProgram.
    gl::bindAttribLocation(program, CornerAttribute, "corner");
    gl::linkProgram(program);
    // Once linked, the program no longer needs the shader objects; detaching them lets the deletes
    // below free them at once.
    gl::detachShader(program, vertexShader);
    gl::detachShader(program, fragmentShader);
    gl::deleteShader(vertexShader);
    gl::deleteShader(fragmentShader);
    return program;
}

GLuint createFramebuffer()
{
    GLuint framebuffer = 0;
    gl::genFramebuffers(1, &framebuffer);
    gl::bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return framebuffer;
}

GLuint createRenderTexture(int width, int height)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The null pointer reserves storage without filling it; the contents are undefined until a
    // pass clears or draws.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minification filter expects mipmaps, and this texture has level 0 only, so it
    // could not be sampled without a filter set here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const GLenum status = gl::checkFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "glCheckFramebufferStatus: error 0x%x", status);
        return 0;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    gl::bindFramebuffer(GL_FRAMEBUFFER, 0);
    return texture;
}

GLuint createCornerBuffer()
{
    GLuint buffer = 0;
    // Reserves a name only; drawRectangle gives the buffer its storage.
    gl::genBuffers(1, &buffer);
    return buffer;
}

void drawRectangle(GLuint cornerBuffer, float x1, float y1, float x2, float y2)
{
    const GLfloat corners[] = {x1, y1, x2, y1, x2, y2, x1, y2};
    gl::bindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
    gl::bufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
    // With a buffer bound, the null pointer means offset 0 into it, so bindBuffer must come first.
    gl::vertexAttribPointer(CornerAttribute, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl::enableVertexAttribArray(CornerAttribute);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}
