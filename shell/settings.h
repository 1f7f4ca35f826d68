// The choices the run is made with: from the setup dialog or the command line.
#pragma once

struct DemoSettings {
    bool lowQuality = false;
    bool musicOn = false;  // the dialog ticks it on opening
    bool fullscreen = false;
    int width = 800;  // the window's client size asked for
    int height = 450;
};

// What the setup dialog shows as it opens: music on, windowed, high quality, the first size.
inline constexpr DemoSettings openingSettings{false, true, false, 800, 450};

// The dialog's window sizes, in its list's order, with the list's texts.
struct WindowSizeChoice {
    const char* text;
    int width;
    int height;
};
inline constexpr WindowSizeChoice windowSizeChoices[] = {
    {"800 x 450 ", 800, 450},
    {"1024 x 576", 1024, 576},
    {"1280 x 720", 1280, 720},
    {"1920 x 1080", 1920, 1080},
};
