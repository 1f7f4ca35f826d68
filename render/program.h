// Shader programs and the off-screen render target.
#pragma once
#include "render/gl.h"

// The generic vertex attribute the vertex programs read a corner of the rectangle from.
constexpr GLuint CornerAttribute = 0;

// Compiles and links a vertex and fragment source pair. Compile and link status are not
// queried: a faulty source still gives a program. 0 only when no program object could be made.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource);

struct RenderTarget {
    GLuint framebuffer = 0;
    GLuint colorTexture = 0;
    GLuint cornerBuffer = 0;  // the rectangle's corners (see drawRectangle)
};

// A new framebuffer object, left bound.
GLuint createFramebuffer();
// An RGBA colour texture of the given size attached to the bound framebuffer; 0 (with a line on
// standard error) when the framebuffer is incomplete.
GLuint createRenderTexture(int width, int height);

// A buffer for the four corners drawRectangle draws.
GLuint createCornerBuffer();
// The rectangle (x1, y1) to (x2, y2) in clip space as glRect draws it: its corners in glRect's
// order as one fan, here from a buffer (OpenGL ES has neither glRect nor client-side arrays).
void drawRectangle(GLuint cornerBuffer, float x1, float y1, float x2, float y2);
