/* Preloaded into the demo by the title test: every window title SDL is given goes as a line to the
   file TITLE_LOG_FILE names, after the number of frames swapped so far. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

typedef struct SDL_Window SDL_Window;

static int swaps;

void SDL_GL_SwapWindow(SDL_Window* window)
{
    static void (*real)(SDL_Window*);
    if (!real)
        *(void**)&real = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    ++swaps;
}

void SDL_SetWindowTitle(SDL_Window* window, const char* title)
{
    static void (*real)(SDL_Window*, const char*);
    static FILE* log;
    if (!real)
        *(void**)&real = dlsym(RTLD_NEXT, "SDL_SetWindowTitle");
    if (!log)
        log = fopen(getenv("TITLE_LOG_FILE"), "w");
    if (log) {
        fprintf(log, "%d %s\n", swaps, title);
        fflush(log);
    }
    real(window, title);
}
