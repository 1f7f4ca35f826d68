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

// A quit request (SIGINT, SIGTERM) during loading ends the run as Escape would.
int endOnQuitRequest()
{
    destroyDemoWindow(demoWindow);
    platform::shutdown();
    return ExitChosen;
}

void reportDialogUnavailable()
{
    std::fprintf(stderr,
                 "The setup dialog cannot be shown (no display for it); running with %d x %d, %s, %s quality, "
                 "music %s.\n",
                 demoSettings.width, demoSettings.height, demoWindow.fullscreen ? "fullscreen" : "windowed",
                 demoSettings.lowQuality ? "low" : "high", demoSettings.musicOn ? "on" : "off");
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
    // The diagnostics reach a log line by line, also when the program is killed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    platform::catchQuitSignals();

    const int choice = platform::runSetupDialog(setupDialogProc);
    if (choice == dialog_id::Exit)
        return ExitChosen;
    if (choice == platform::DialogUnavailable)
        reportDialogUnavailable();

    if (!createDemoWindow(demoWindow, demoSettings))
        return failAndTearDown("Problem initializing window");
    followClientSize();
    drawLoadingScreen(0);
    if (!initScenes())
        return platform::quitRequested() ? endOnQuitRequest() : failAndTearDown("Problem initializing resources");

    if (demoSettings.musicOn && !platform::fileOpens(musicPath)) {
        char message[128];
        std::snprintf(message, sizeof message, "MP3 file could not be loaded: '%s'\n", musicPath);
        return failAndTearDown(message);
    }

    if (demoSettings.musicOn) {
        loadMusic(musicPath);
        if (platform::quitRequested()) {
            stopMusic();
            return endOnQuitRequest();
        }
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
