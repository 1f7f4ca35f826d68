// The loading screen with its nine-step progress bar, and the loading itself as steps.
#pragma once
#include "render/load_times.h"
#include "render/scene.h"
#include "scenes/timeline.h"
#include "shell/window.h"

struct LoadingLayout {
    int textX, textY;
    int barLeft, barTop, barRight, barBottom;
    int fillRight;
};

// Geometry in 1/256 of the window size, as integer arithmetic with right shifts.
LoadingLayout loadingLayout(int width, int height, int step);
void drawLoadingScreen(int step, ViewSize size, LoadTimes& times);

// Loads every scene behind the loading screen, one scene a step, so that the caller can draw or
// yield between steps.
class Loading {
public:
    enum class Status { Busy, Done, Failed, Stopped };

    Loading(DemoWindow& window, Timeline& timeline, bool lowQuality, LoadTimes& times, PicturesAhead* ahead)
        : window_(window), timeline_(timeline), lowQuality_(lowQuality), times_(times), ahead_(ahead)
    {
    }
    // Busy until the last step; Failed when the GL lacks an entry point or a scene's programs
    // cannot be built; Stopped at a quit request.
    Status step();

private:
    DemoWindow& window_;
    Timeline& timeline_;
    bool lowQuality_;
    LoadTimes& times_;
    PicturesAhead* ahead_;
    int next_ = 0;
};
