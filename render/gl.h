// The GL layer: OpenGL 1.1 is linked directly; every later function is fetched by name through
// the platform right before each call, so nothing depends on a pointer kept from another context.
#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

namespace gl {

// True when the driver offers every entry point fetched by name; names the first missing one on
// standard error otherwise.
bool entryPointsAvailable();

GLuint createShader(GLenum type);
void shaderSource(GLuint shader, const char* source);
void compileShader(GLuint shader);
GLuint createProgram();
void attachShader(GLuint program, GLuint shader);
void linkProgram(GLuint program);
void detachShader(GLuint program, GLuint shader);
void deleteShader(GLuint shader);
void deleteProgram(GLuint program);
void useProgram(GLuint program);
GLint getUniformLocation(GLuint program, const char* name);
void uniform4fv(GLint location, GLsizei count, const GLfloat* values);
void uniform1i(GLint location, GLint value);
void activeTexture(GLenum unit);
void genFramebuffers(GLsizei count, GLuint* framebuffers);
void bindFramebuffer(GLenum target, GLuint framebuffer);
void framebufferTexture2D(GLenum target, GLenum attachment, GLenum textureTarget, GLuint texture, GLint level);
GLenum checkFramebufferStatus(GLenum target);

}  // namespace gl
