// Entry point: setup dialog, window, loading, then the frame loop until Escape, close or 600 s.
#include <cstdio>

#include "clock.h"
#include "loading_screen.h"
#include "music.h"
#include "platform.h"
#include "settings.h"
#include "setup_dialog.h"
#include "timeline.h"
#include "window.h"

namespace {

constexpr float EndOfPresentation = 600.0f;

// The user ended the run (dialog Exit, Escape, close, end of presentation) or a failure did.
constexpr int ExitChosen = 0;
constexpr int ExitFailure = 1;

int failAndTearDown(const char* message)
{
    platform::showErrorMessage(message);
    destroyDemoWindow(demoWindow);
    platform::shutdown();
    return ExitFailure;
}

bool musicFileOpens(const char* path)
{
    std::FILE* file = std::fopen(path, "r");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

void runFrameLoop(uint32_t startTick)
{
    bool quit = false;
    while (!quit) {
        const float t = demoTime(startTick, platform::milliseconds());
        platform::Message message;
        while (platform::peekMessage(message)) {
            if (message.type == platform::MessageType::Quit)
                quit = true;
            platform::translateMessage(message);
            platform::dispatchMessage(message);
        }
        renderTimeline(t);
        if (t > EndOfPresentation)
            quit = true;
        platform::swapBuffers();
        updateWindowTitle(t);
        platform::sleepMilliseconds(1);
    }
}

}  // namespace

int main()
{
    if (platform::runSetupDialog(setupDialogProc) == dialog_id::Exit)
        return ExitChosen;

    if (!createDemoWindow(demoWindow))
        return failAndTearDown("Problem initializing window");
    drawLoadingScreen(0);
    if (!initScenes())
        return failAndTearDown("Problem initializing resources");

    if (demoSettings.musicOn && !musicFileOpens(musicPath)) {
        char message[128];
        std::snprintf(message, sizeof message, "MP3 file could not be loaded: '%s'\n", musicPath);
        return failAndTearDown(message);
    }

    if (demoSettings.musicOn) {
        loadMusic(musicPath);
        startMusic();
    }
    // The clock starts right after playback: picture and sound share only this start.
    runFrameLoop(platform::milliseconds());

    if (demoSettings.musicOn)
        stopMusic();
    destroyDemoWindow(demoWindow);
    platform::shutdown();
    return ExitChosen;
}
