// The demo's command line: settings that replace the setup dialog, a start time, benchmark mode,
// the render scale.
#pragma once
#include <string>

#include "upscale.h"

// The size the frames are drawn at: a fixed fraction of the window's (1: the window's own), or
// per scene what holds the frame rate.
struct ScaleSetting {
    bool automatic = false;
    float fixed = 1.0f;  // MinRenderScale to 1
};

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::string error;  // Action::Error: what is wrong, in one line

    // Any setting option starts the presentation without the dialog, from its opening state.
    bool skipDialog = false;
    int width = 800;
    int height = 450;
    bool fullscreen = false;
    bool lowQuality = false;
    bool musicOn = true;
    float start = 0.0f;  // demo seconds
    bool benchmark = false;
    bool reportLoadTimes = false;  // where the time to the first frame went, on standard error
    ScaleSetting scale;
    StretchFilter stretch = StretchFilter::EdgeAdaptive;  // of frames drawn below the window's size
};

extern const char commandLineUsage[];

CommandLine parseCommandLine(int argc, const char* const* argv);
