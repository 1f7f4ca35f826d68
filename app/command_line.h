// The demo's command line: settings that replace the setup dialog, a start time, benchmark mode,
// the render scale.
#pragma once
#include <string>

#include "app/scale_setting.h"
#include "shell/settings.h"

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::string error;  // Action::Error: what is wrong, in one line

    // Any setting option starts the presentation without the dialog, from its opening state.
    bool skipDialog = false;
    DemoSettings settings = openingSettings;
    float start = 0.0f;  // demo seconds
    bool benchmark = false;
    bool reportLoadTimes = false;  // where the time to the first frame went, on standard error
    ScaleSetting scale;
    bool gentle = false;  // the picture held below the flash thresholds (gentle_frame.h)
};

std::string commandLineUsage();

CommandLine parseCommandLine(int argc, const char* const* argv);
