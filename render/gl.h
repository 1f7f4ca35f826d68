// The GL layer: OpenGL 1.1 is linked directly; every later function is fetched by name through
// the platform right before each call, so nothing depends on a pointer kept from another context.
#pragma once
#include "platform/gl_api.h"

namespace gl {

// True when the driver offers every entry point fetched by name; names the first missing one on
// standard error otherwise.
bool entryPointsAvailable();

// Every entry point fetched by name: X(wrapper, GL name, pointer type, return type, parameters,
// arguments). The wrappers below and the availability check both come from this one list.
#define ORBIDANE_GL_ENTRY_POINTS(X)                                                                                    \
    X(createShader, glCreateShader, PFNGLCREATESHADERPROC, GLuint, (GLenum type), (type))                              \
    X(shaderSource, glShaderSource, PFNGLSHADERSOURCEPROC, void, (GLuint shader, const char* source),                  \
      (shader, 1, &source, nullptr))                                                                                   \
    X(compileShader, glCompileShader, PFNGLCOMPILESHADERPROC, void, (GLuint shader), (shader))                         \
    X(createProgram, glCreateProgram, PFNGLCREATEPROGRAMPROC, GLuint, (), ())                                          \
    X(attachShader, glAttachShader, PFNGLATTACHSHADERPROC, void, (GLuint program, GLuint shader), (program, shader))   \
    X(linkProgram, glLinkProgram, PFNGLLINKPROGRAMPROC, void, (GLuint program), (program))                             \
    X(detachShader, glDetachShader, PFNGLDETACHSHADERPROC, void, (GLuint program, GLuint shader), (program, shader))   \
    X(deleteShader, glDeleteShader, PFNGLDELETESHADERPROC, void, (GLuint shader), (shader))                            \
    X(deleteProgram, glDeleteProgram, PFNGLDELETEPROGRAMPROC, void, (GLuint program), (program))                       \
    X(useProgram, glUseProgram, PFNGLUSEPROGRAMPROC, void, (GLuint program), (program))                                \
    X(getUniformLocation, glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC, GLint,                                    \
      (GLuint program, const char* name), (program, name))                                                             \
    X(uniform4fv, glUniform4fv, PFNGLUNIFORM4FVPROC, void, (GLint location, GLsizei count, const GLfloat* values),     \
      (location, count, values))                                                                                       \
    X(uniform1i, glUniform1i, PFNGLUNIFORM1IPROC, void, (GLint location, GLint value), (location, value))              \
    X(activeTexture, glActiveTexture, PFNGLACTIVETEXTUREPROC, void, (GLenum unit), (unit))                             \
    X(genFramebuffers, glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC, void, (GLsizei count, GLuint * framebuffers),      \
      (count, framebuffers))                                                                                           \
    X(bindFramebufferOnly, glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC, void, (GLenum target, GLuint framebuffer),     \
      (target, framebuffer))                                                                                           \
    X(framebufferTexture2D, glFramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC, void,                               \
      (GLenum target, GLenum attachment, GLenum textureTarget, GLuint texture, GLint level),                           \
      (target, attachment, textureTarget, texture, level))                                                             \
    X(checkFramebufferStatus, glCheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC, GLenum, (GLenum target),      \
      (target))                                                                                                        \
    X(bindAttribLocation, glBindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC, void,                                     \
      (GLuint program, GLuint index, const char* name), (program, index, name))                                        \
    X(genBuffers, glGenBuffers, PFNGLGENBUFFERSPROC, void, (GLsizei count, GLuint * buffers), (count, buffers))        \
    X(bindBuffer, glBindBuffer, PFNGLBINDBUFFERPROC, void, (GLenum target, GLuint buffer), (target, buffer))           \
    X(bufferData, glBufferData, PFNGLBUFFERDATAPROC, void,                                                             \
      (GLenum target, GLsizeiptr size, const void* data, GLenum usage), (target, size, data, usage))                   \
    X(vertexAttribPointer, glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC, void,                                  \
      (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer),              \
      (index, size, type, normalized, stride, pointer))                                                                \
    X(enableVertexAttribArray, glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC, void, (GLuint index),      \
      (index))

#define ORBIDANE_GL_DECLARE(wrapper, name, type, result, parameters, arguments) result wrapper parameters;
ORBIDANE_GL_ENTRY_POINTS(ORBIDANE_GL_DECLARE)
#undef ORBIDANE_GL_DECLARE

// Whether the driver of this GL_RENDERER string needs an empty draw after each framebuffer bind.
bool needsEmptyDrawAfterBind(const char* renderer);
// Binds a framebuffer (0: the window) the way every draw after it expects (see gl.cpp).
void bindFramebuffer(GLenum target, GLuint framebuffer);

}  // namespace gl
