// Shader programs and the off-screen render target.
#pragma once
#include "gl.h"

// Compiles and links a vertex and fragment source pair. Compile and link status are not
// queried: a faulty source still gives a program. 0 only when no program object could be made.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource);

struct RenderTarget {
    GLuint framebuffer = 0;
    GLuint colorTexture = 0;
};

// A new framebuffer object, left bound.
GLuint createFramebuffer();
// An RGBA colour texture of the given size attached to the bound framebuffer; 0 (with a line on
// standard error) when the framebuffer is incomplete.
GLuint createRenderTexture(int width, int height);
