// The choices the run is made with: from the setup dialog or the command line. Their opening
// state and the dialog's sizes are written here once; the dialog, the command line's defaults,
// its usage text and the web page's form all come from them.
#pragma once

struct DemoSettings {
    bool lowQuality = false;
    bool musicOn = false;
    bool fullscreen = false;
    int width = 0;  // the window's client size asked for
    int height = 0;
    bool gentle = false;  // the picture held below the flash thresholds (gentle_frame.h)
};

// One entry of the dialog's size list.
struct WindowSizeChoice {
    const char* text;
    int width;
    int height;
};

inline constexpr WindowSizeChoice windowSizeChoices[] = {
    {.text = "800 x 450 ", .width = 800, .height = 450},
    {.text = "1024 x 576", .width = 1024, .height = 576},
    {.text = "1280 x 720", .width = 1280, .height = 720},
    {.text = "1920 x 1080", .width = 1920, .height = 1080},
};
inline constexpr int windowSizeChoiceCount = sizeof windowSizeChoices / sizeof windowSizeChoices[0];

// What the dialog shows as it opens; the command line's setting options start from it too.
inline constexpr DemoSettings openingSettings{
    .lowQuality = false, .musicOn = true, .fullscreen = false, .width = 800, .height = 450};

// What a run plays with when no dialog can be shown: the opening state, but the music stays off,
// as the dialog's opening never ticked it on.
inline constexpr DemoSettings settingsWithoutDialog = [] {
    DemoSettings settings = openingSettings;
    settings.musicOn = false;
    return settings;
}();

// The entry of the size list the dialog selects as it opens.
inline constexpr int openingSizeChoice = [] {
    for (int i = 0; i < windowSizeChoiceCount; ++i)
        if (windowSizeChoices[i].width == openingSettings.width &&
            windowSizeChoices[i].height == openingSettings.height)
            return i;
    return -1;
}();
static_assert(openingSizeChoice >= 0, "the opening size is one of the dialog's sizes");
