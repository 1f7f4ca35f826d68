#include "shell/loading_screen.h"

#include <cmath>
#include <cstdio>

#include "platform/platform.h"
#include "scenes/timeline.h"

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

void drawLoadingScreen(int step, ViewSize size, LoadTimes& times)
{
    const int width = size.width;
    const int height = size.height;
    LoadStopwatch watch;
    const LoadingLayout layout = loadingLayout(width, height, step);
    platform::beginWindowDrawing(width, height);
    platform::drawRectangle(0, 0, width, height, {0, 0, 0});
    platform::drawText(layout.textX, layout.textY, "Loading please wait...", {200, 200, 200});
    platform::drawRectangle(layout.barLeft, layout.barTop, layout.barRight, layout.barBottom, {40, 40, 40});
    platform::drawRectangle(layout.barLeft, layout.barTop, layout.fillRight, layout.barBottom, {200, 200, 200});
    platform::endWindowDrawing();
    times.loadingScreen += watch.lap();
}

Loading::Status Loading::step()
{
    const SceneLoading loading{lowQuality_, times_};
    const int k = next_++;
    if (k == 0) {
        window_.followClientSize();
        drawLoadingScreen(0, window_.size(), times_);
        if (!gl::entryPointsAvailable())
            return Status::Failed;
        return initialiseSceneInLoadingOrder(0, loading) ? Status::Busy : Status::Failed;
    }
    // One pending event a step is taken and dropped, so the system sees the program answering
    // during a long load; the close box or a quit request stops the loading.
    platform::Event event;
    if ((platform::pollEvent(event) && event.type == platform::Event::Type::Quit) || platform::quitRequested())
        return Status::Stopped;
    drawLoadingScreen(k - 1, window_.size(), times_);
    if (k < SceneCount)
        return initialiseSceneInLoadingOrder(k, loading) ? Status::Busy : Status::Failed;
    // The render target takes the size the window really has now.
    window_.followClientSize();
    createSceneTarget(window_.size().width, window_.size().height);
    return Status::Done;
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

void TitleClock::update(float t, bool paused, const DemoWindow& window)
{
    if (t < 0.0f || window.fullscreen())
        return;
    if (++frames_ % 4 != 0)
        return;
    platform::setWindowTitle(formatWindowTitle(t, window.size().width, window.size().height, paused).c_str());
}
