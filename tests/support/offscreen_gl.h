// A GL context on SDL's offscreen driver (Mesa llvmpipe), no display needed.
#pragma once
#include <cstdlib>

#include "settings.h"
#include "window.h"

inline bool openOffscreenGL(int width, int height)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    demoSettings.width = width;
    demoSettings.height = height;
    return createDemoWindow(demoWindow, demoSettings) == 1;
}
