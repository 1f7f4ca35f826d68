// A GL context on SDL's offscreen driver (Mesa llvmpipe), no display needed.
#pragma once
#include <cstdlib>

#include "shell/settings.h"
#include "shell/window.h"

inline DemoWindow& offscreenWindow()
{
    static DemoWindow window;
    return window;
}

inline bool openOffscreenGL(int width, int height)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    DemoSettings settings;
    settings.width = width;
    settings.height = height;
    return offscreenWindow().open(settings);
}

inline void closeOffscreenGL()
{
    offscreenWindow().close();
}
