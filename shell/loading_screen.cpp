#include "shell/loading_screen.h"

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
    // A picture that failed is told in the error box at its turn, and the loading goes on.
    const SceneLoading loading{lowQuality_, times_, ahead_,
                               [](const std::string& message) { platform::showErrorMessage(message.c_str()); }};
    const int k = next_++;
    if (k == 0) {
        window_.followClientSize();
        drawLoadingScreen(0, window_.size(), times_);
        if (!gl::entryPointsAvailable())
            return Status::Failed;
        return timeline_.initialiseSceneInLoadingOrder(0, loading) ? Status::Busy : Status::Failed;
    }
    // The caller answers the window's events between steps (the close box stops it there).
    if (platform::quitRequested())
        return Status::Stopped;
    drawLoadingScreen(k - 1, window_.size(), times_);
    if (k < SceneCount)
        return timeline_.initialiseSceneInLoadingOrder(k, loading) ? Status::Busy : Status::Failed;
    // The render target takes the size the window really has now.
    window_.followClientSize();
    timeline_.createSceneTarget(window_.size());
    return Status::Done;
}
