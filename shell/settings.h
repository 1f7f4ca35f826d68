// The choices made in the setup dialog, read by the rest of the run.
#pragma once

struct DemoSettings {
    bool lowQuality = false;
    bool musicOn = false;  // the dialog ticks it on opening
    int width = 800;       // kept equal to the client size by the window procedure
    int height = 450;
};

extern DemoSettings demoSettings;
