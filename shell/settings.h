// The choices the run is made with: from the setup dialog or the command line.
#pragma once

struct DemoSettings {
    bool lowQuality = false;
    bool musicOn = false;  // the dialog ticks it on opening
    bool fullscreen = false;
    int width = 800;  // the window's client size asked for
    int height = 450;
};
