/* Preloaded into the demo by the loading tests: every picture handed to GL (a base level with
   pixels: render targets have none) goes as a line, its width and height, to the file
   TEXTURE_LOG_FILE names. */
#define _GNU_SOURCE
#include <GL/gl.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const void* pixels)
{
    static void (*real)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
    static FILE* log;
    if (!real)
        *(void**)&real = dlsym(RTLD_NEXT, "glTexImage2D");
    if (!log)
        log = fopen(getenv("TEXTURE_LOG_FILE"), "w");
    if (log && level == 0 && pixels) {
        fprintf(log, "%d %d\n", width, height);
        fflush(log);
    }
    real(target, level, internalFormat, width, height, border, format, type, pixels);
}
