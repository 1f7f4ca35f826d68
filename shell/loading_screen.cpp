#include "loading_screen.h"

#include <cmath>
#include <cstdio>

#include "load_times.h"
#include "platform.h"
#include "settings.h"
#include "window.h"

LoadingLayout loadingLayout(int width, int height, int step)
{
    LoadingLayout layout{};
    layout.textX = (width - 270) >> 1;
    layout.textY = (height - 38) >> 1;
    layout.barLeft = (width * 48) >> 8;
    layout.barRight = (width * 208) >> 8;
    layout.barBottom = (height * 150) >> 8;
    layout.barTop = layout.barBottom - ((height * 12) >> 8);
    layout.fillRight = ((step * 40) / 2 + 48) * width >> 8;
    return layout;
}

void drawLoadingScreen(int step)
{
    const int width = demoSettings.width;
    const int height = demoSettings.height;
    LoadStopwatch watch;
    const LoadingLayout layout = loadingLayout(width, height, step);
    platform::beginWindowDrawing(width, height);
    platform::drawRectangle(0, 0, width, height, {0, 0, 0});
    platform::drawText(layout.textX, layout.textY, "Loading please wait...", {200, 200, 200});
    platform::drawRectangle(layout.barLeft, layout.barTop, layout.barRight, layout.barBottom, {40, 40, 40});
    platform::drawRectangle(layout.barLeft, layout.barTop, layout.fillRight, layout.barBottom, {200, 200, 200});
    platform::endWindowDrawing();
    loadTimes.loadingScreen += watch.lap();
}

std::string formatWindowTitle(float t, int width, int height, bool paused)
{
    const int minutes = static_cast<int>(std::floor(t / 60.0f));
    const int seconds = static_cast<int>(std::floor(t - static_cast<float>(minutes) * 60.0f));
    const int sixtieths = static_cast<int>(std::floor(t * 60.0f)) % 100;
    char text[96];
    std::snprintf(text, sizeof text, "Orbidane - %02d:%02d:%02d  (%d x %d)%s", minutes, seconds, sixtieths, width,
                  height, paused ? " - paused" : "");
    return text;
}

void updateWindowTitle(float t, bool paused)
{
    static int frameCounter = 0;
    if (t < 0.0f || demoWindow.fullscreen)
        return;
    if (++frameCounter % 4 != 0)
        return;
    platform::setWindowTitle(formatWindowTitle(t, demoSettings.width, demoSettings.height, paused).c_str());
}
