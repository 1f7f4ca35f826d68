// Entry point: command line or setup dialog, window, loading, then the presentation until
// Escape, close or 600 s (or the benchmark).
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "benchmark.h"
#include "command_line.h"
#include "load_times.h"
#include "loading_screen.h"
#include "music.h"
#include "platform.h"
#include "player.h"
#include "resource_folder.h"
#include "settings.h"
#include "setup_dialog.h"
#include "timeline.h"
#include "window.h"

namespace {

// The user ended the run (dialog Exit, Escape, close, end of presentation) or a failure did.
constexpr int ExitChosen = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

int failAndTearDown(const char* message)
{
    platform::showErrorMessage(message);
    destroyDemoWindow(demoWindow);
    platform::shutdown();
    return ExitFailure;
}

// The run ends as Escape ends it: after a quit request during loading, or after the benchmark.
int endRun()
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

// Changes into the folder that holds resources/, so that every file keeps its short name in
// the messages ("resources/2a"); false (after the error box) when no candidate holds them.
bool enterResourceFolder()
{
    std::vector<std::string> files;
    for (const PictureRequest& picture : scenePictures())
        files.push_back(picture.path);
    files.push_back(musicPath);
    std::error_code error;
    const ResourceSearch search =
        findResourceFolder(std::filesystem::current_path(error).string(), platform::executablePath(), files);
    if (search.base.empty() || (std::filesystem::current_path(search.base, error), error)) {
        platform::showErrorMessage(resourcesMissingMessage(search).c_str());
        return false;
    }
    return true;
}

// The soundtrack decodes on its own thread while the scenes load.
class MusicLoading {
public:
    void start()
    {
        // A file that does not open is left to the check after loading, with its message.
        if (platform::fileOpens(musicPath))
            thread_ = std::thread([] { loadMusic(musicPath); });
    }
    // Waits for the decoding; loads here when it did not start.
    void finish()
    {
        if (thread_.joinable())
            thread_.join();
        else
            loadMusic(musicPath);
    }
    ~MusicLoading()
    {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::thread thread_;
};

// The dialog, or the command line's settings in its place; false when the user chose Exit.
bool chooseSettings(const CommandLine& line)
{
    if (line.skipDialog) {
        demoSettings.width = line.width;
        demoSettings.height = line.height;
        demoSettings.lowQuality = line.lowQuality;
        demoSettings.musicOn = line.musicOn;
        demoWindow.fullscreen = line.fullscreen ? 1 : 0;
        return true;
    }
    const int choice = platform::runSetupDialog(setupDialogProc);
    if (choice == platform::DialogUnavailable)
        reportDialogUnavailable();
    return choice != dialog_id::Exit;
}

}  // namespace

int main(int argc, char** argv)
{
    // The diagnostics reach a log line by line, also when the program is killed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const CommandLine line = parseCommandLine(argc, argv);
    switch (line.action) {
    case CommandLine::Action::Help:
        std::fputs(commandLineUsage, stdout);
        return ExitChosen;
    case CommandLine::Action::Version:
        std::printf("orbidane %s\n", ORBIDANE_VERSION);
        return ExitChosen;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "orbidane: %s\n%s", line.error.c_str(), commandLineUsage);
        return ExitUsage;
    case CommandLine::Action::Run:
        break;
    }
    platform::catchQuitSignals();
    platform::returnLargeBlocksWhenFreed();
    if (!enterResourceFolder())
        return ExitFailure;
    // The pictures decode from now on, also while the dialog is open.
    startPictureDecoding(scenePictures());
    if (!chooseSettings(line)) {
        stopPictureDecoding();
        return ExitChosen;
    }

    LoadStopwatch watch;
    if (!createDemoWindow(demoWindow, demoSettings))
        return failAndTearDown("Problem initializing window");
    loadTimes.window = watch.lap();
    MusicLoading music;
    if (demoSettings.musicOn)
        music.start();
    followClientSize();
    drawLoadingScreen(0);
    const int loaded = initScenes();
    stopPictureDecoding();
    if (!loaded)
        return platform::quitRequested() ? endRun() : failAndTearDown("Problem initializing resources");

    if (demoSettings.musicOn && !platform::fileOpens(musicPath)) {
        char message[128];
        std::snprintf(message, sizeof message, "MP3 file could not be loaded: '%s'\n", musicPath);
        return failAndTearDown(message);
    }

    if (line.benchmark) {
        runBenchmark(stdout);
        return endRun();
    }
    if (line.start > 0.0f)
        stepPresentationTo(line.start);
    if (demoSettings.musicOn) {
        watch.lap();
        music.finish();
        loadTimes.music = watch.lap();
        if (platform::quitRequested()) {
            stopMusic();
            return endRun();
        }
        startMusic(line.start);
        loadTimes.soundDevice = watch.lap();
    }
    playPresentation(line.start, demoSettings.musicOn, line.reportLoadTimes);

    if (demoSettings.musicOn)
        stopMusic();
    destroyDemoWindow(demoWindow);
    platform::shutdown();
    return ExitChosen;
}
