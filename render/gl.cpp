#include "gl.h"

#include <cstdio>

#include "platform.h"

namespace gl {
namespace {

template <typename Function>
Function entry(const char* name)
{
    return reinterpret_cast<Function>(platform::glProcAddress(name));
}

constexpr const char* EntryPointNames[] = {
    "glCreateShader",      "glShaderSource",    "glCompileShader",        "glCreateProgram",
    "glAttachShader",      "glLinkProgram",     "glDetachShader",         "glDeleteShader",
    "glDeleteProgram",     "glUseProgram",      "glGetUniformLocation",   "glUniform4fv",
    "glUniform1i",         "glActiveTexture",   "glGenFramebuffers",      "glBindFramebuffer",
    "glFramebufferTexture2D", "glCheckFramebufferStatus", "glGenerateMipmap",
};

}  // namespace

bool entryPointsAvailable()
{
    for (const char* name : EntryPointNames) {
        if (!platform::glProcAddress(name)) {
            std::fprintf(stderr, "The OpenGL driver does not offer %s\n", name);
            return false;
        }
    }
    return true;
}

GLuint createShader(GLenum type)
{
    return entry<PFNGLCREATESHADERPROC>("glCreateShader")(type);
}

void shaderSource(GLuint shader, const char* source)
{
    entry<PFNGLSHADERSOURCEPROC>("glShaderSource")(shader, 1, &source, nullptr);
}

void compileShader(GLuint shader)
{
    entry<PFNGLCOMPILESHADERPROC>("glCompileShader")(shader);
}

GLuint createProgram()
{
    return entry<PFNGLCREATEPROGRAMPROC>("glCreateProgram")();
}

void attachShader(GLuint program, GLuint shader)
{
    entry<PFNGLATTACHSHADERPROC>("glAttachShader")(program, shader);
}

void linkProgram(GLuint program)
{
    entry<PFNGLLINKPROGRAMPROC>("glLinkProgram")(program);
}

void detachShader(GLuint program, GLuint shader)
{
    entry<PFNGLDETACHSHADERPROC>("glDetachShader")(program, shader);
}

void deleteShader(GLuint shader)
{
    entry<PFNGLDELETESHADERPROC>("glDeleteShader")(shader);
}

void deleteProgram(GLuint program)
{
    entry<PFNGLDELETEPROGRAMPROC>("glDeleteProgram")(program);
}

void useProgram(GLuint program)
{
    entry<PFNGLUSEPROGRAMPROC>("glUseProgram")(program);
}

GLint getUniformLocation(GLuint program, const char* name)
{
    return entry<PFNGLGETUNIFORMLOCATIONPROC>("glGetUniformLocation")(program, name);
}

void uniform4fv(GLint location, GLsizei count, const GLfloat* values)
{
    entry<PFNGLUNIFORM4FVPROC>("glUniform4fv")(location, count, values);
}

void uniform1i(GLint location, GLint value)
{
    entry<PFNGLUNIFORM1IPROC>("glUniform1i")(location, value);
}

void activeTexture(GLenum unit)
{
    entry<PFNGLACTIVETEXTUREPROC>("glActiveTexture")(unit);
}

void genFramebuffers(GLsizei count, GLuint* framebuffers)
{
    entry<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers")(count, framebuffers);
}

void bindFramebuffer(GLenum target, GLuint framebuffer)
{
    entry<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer")(target, framebuffer);
    // Mesa llvmpipe (22.x) fault: after switching between a framebuffer object and the window,
    // the next draws see gl_FragCoord.y flipped with the previous target's height. An empty
    // draw right after the bind makes the driver take the new target's orientation.
    glBegin(GL_POINTS);
    glEnd();
}

void framebufferTexture2D(GLenum target, GLenum attachment, GLenum textureTarget, GLuint texture, GLint level)
{
    entry<PFNGLFRAMEBUFFERTEXTURE2DPROC>("glFramebufferTexture2D")(target, attachment, textureTarget, texture,
                                                                  level);
}

GLenum checkFramebufferStatus(GLenum target)
{
    return entry<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus")(target);
}

}  // namespace gl
