#include "app/demo_run.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>

#include "app/benchmark.h"
#include "audio/music.h"
#include "render/picture_decoding.h"
#include "render/texture.h"
#include "scenes/timeline.h"
#include "shell/resource_folder.h"
#include "shell/setup_dialog.h"

namespace {

void reportDialogUnavailable(const DemoSettings& settings)
{
    std::fprintf(stderr,
                 "The setup dialog cannot be shown (no display for it); running with %d x %d, %s, %s quality, "
                 "music %s.\n",
                 settings.width, settings.height, settings.fullscreen ? "fullscreen" : "windowed",
                 settings.lowQuality ? "low" : "high", settings.musicOn ? "on" : "off");
}

// Changes into the folder that holds resources/, so that every file keeps its short name in
// the messages ("resources/2a"); false (after the error box) when no candidate holds them.
bool enterResourceFolder()
{
    const ResourceSearch search = findDemoResources(platform::executablePath());
    std::error_code error;
    if (search.base.empty() || (std::filesystem::current_path(search.base, error), error)) {
        platform::showErrorMessage(resourcesMissingMessage(search).c_str());
        return false;
    }
    return true;
}

}  // namespace

void MusicLoading::start()
{
    // A file that does not open is left to the check after loading, with its message; without
    // worker threads the track decodes when it is needed.
    if (!platform::workerThreadsAvailable() || !platform::fileOpens(musicPath))
        return;
    // The budget a quit or the wait in finish goes by; the thread keeps to the same one between
    // its steps (decodeMp3), this one also holds when a single step of the codec never ends.
    std::error_code error;
    const auto size = std::filesystem::file_size(musicPath, error);
    budget_ = musicDecodeBudget(error ? 0 : std::min<uintmax_t>(size, musicMaxFileBytes));
    due_ = std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(budget_));
    decoding_ = std::make_shared<Decoding>();
    std::thread([decoding = decoding_] {
        loadMusic(decoding->track, musicPath, &decoding->stop);
        std::lock_guard<std::mutex> lock(decoding->mutex);
        decoding->done = true;
        decoding->ended.notify_all();
    }).detach();
}

bool MusicLoading::finish(int waitMilliseconds)
{
    if (ready_)
        return true;
    if (!decoding_) {
        decoding_ = std::make_shared<Decoding>();
        loadMusic(decoding_->track, musicPath);
        ready_ = &decoding_->track;
        return true;
    }
    std::unique_lock<std::mutex> lock(decoding_->mutex);
    if (decoding_->ended.wait_for(lock, std::chrono::milliseconds(waitMilliseconds), [&] { return decoding_->done; })) {
        ready_ = &decoding_->track;
        return true;
    }
    if (std::chrono::steady_clock::now() < due_)
        return false;
    lock.unlock();
    reportMusicGivenUp(musicPath, budget_);
    leaveDecoding();
    return true;  // the silent track
}

void MusicLoading::abandon()
{
    leaveDecoding();
}

void MusicLoading::leaveDecoding()
{
    if (decoding_)
        decoding_->stop = true;
    decoding_.reset();
    ready_ = &silent_;  // for good: nothing decodes again
}

MusicLoading::~MusicLoading()
{
    // The decoded track frees itself with the last owner: here, or the thread at its end.
    leaveDecoding();
}

platform::FrameResult DemoRun::frame()
{
    switch (phase_) {
    case Phase::Setup:
        if (setUp())
            phase_ = Phase::Loading;
        break;
    case Phase::Loading:
        if (!window_.pumpEvents()) {
            picturesAhead_.decoding.stop();
            end();
            break;
        }
        switch (loading_->step()) {
        case Loading::Status::Busy:
            break;
        case Loading::Status::Done:
            picturesAhead_.decoding.stop();
            phase_ = Phase::Starting;
            break;
        case Loading::Status::Failed:
            picturesAhead_.decoding.stop();
            if (platform::quitRequested())
                end();
            else
                fail("Problem initializing resources");
            break;
        case Loading::Status::Stopped:
            picturesAhead_.decoding.stop();
            end();
            break;
        }
        break;
    case Phase::Starting:
        if (start())
            phase_ = benchmark_ ? Phase::Benchmark : settings_.musicOn ? Phase::Music : Phase::Playing;
        break;
    case Phase::Music:
        // The window answers while the soundtrack finishes decoding: Escape, the close box and a
        // quit signal end the run within a wait's length.
        if (!window_.pumpEvents())
            end();
        else if (startMusicAndPlayer())
            phase_ = Phase::Playing;
        break;
    case Phase::Benchmark:
        if (!window_.pumpEvents(&benchmarkInput_)) {
            end();  // nothing is printed
        } else if (!benchmark_->frame(window_.size())) {
            benchmark_->report(stdout, window_.size());
            end();
        }
        break;
    case Phase::Playing:
        play();
        break;
    case Phase::Ended:
        break;
    }
    if (phase_ == Phase::Ended)
        return {false, 0};
    return {true, phase_ == Phase::Playing ? player_->restMilliseconds() : 0};
}

bool DemoRun::setUp()
{
    if (!setUpBegun_) {
        setUpBegun_ = true;
        // Without a display nothing of the run could be seen, not even an error box: the one line
        // that says so, and the end, before anything is loaded.
        if (!platform::displayAvailable() || !enterResourceFolder()) {
            exitCode_ = 1;
            end();
            return false;
        }
        // The pictures decode from now on, also while the dialog is open.
        pictures_ = scenePictures();
        picturesAhead_.decoding.start(pictures_);
        settings_ = line_.skipDialog ? line_.settings : settingsWithoutDialog;
        // The soundtrack too (the dialog ticks the music on as it opens); turned off there, it stops.
        if (line_.settings.musicOn || !line_.skipDialog)
            music_.start();
    }
    if (!line_.skipDialog) {
        switch (runSetupDialog(settings_, [this] { return workAhead(); })) {
        case SetupChoice::Pending:
            return false;
        case SetupChoice::Start:
            break;
        case SetupChoice::NoDialog:
            reportDialogUnavailable(settings_);
            break;
        case SetupChoice::Exit:
            picturesAhead_.decoding.stop();
            end();
            return false;
        }
        if (!settings_.musicOn)
            music_.abandon();
    }

    watch_.lap();
    if (!window_.open(settings_)) {
        picturesAhead_.decoding.stop();
        fail("Problem initializing window");
        return false;
    }
    loadTimes_.window = watch_.lap();
    if (!platform::loaderObjectsShared())
        picturesAhead_.forgetTextures();
    loading_ = std::make_unique<Loading>(window_, timeline_, settings_.lowQuality, loadTimes_, &picturesAhead_);
    return true;
}

// While the setup dialog waits for the user: a GL context first, then the pictures' textures in
// the loading's order, so that Start finds them made; false once there is nothing left to do.
bool DemoRun::workAhead()
{
    constexpr int PictureWaitMilliseconds = 10;  // the dialog answers within about this plus one upload
    if (!loaderContextOpen_) {
        loaderContextOpen_ = platform::openLoaderContext();
        return loaderContextOpen_;
    }
    return picturesAhead_.makeNextTexture(pictures_, PictureWaitMilliseconds, loadTimes_);
}

// From the loaded scenes to the first frame: the music file, then the benchmark, or the start
// time (and the player, without music); false when the run ended here (a failure, a quit request).
bool DemoRun::start()
{
    if (settings_.musicOn && !platform::fileOpens(musicPath)) {
        char message[128];
        std::snprintf(message, sizeof message, "MP3 file could not be loaded: '%s'\n", musicPath);
        fail(message);
        return false;
    }
    if (line_.benchmark) {
        benchmark_ = std::make_unique<Benchmark>(timeline_, settings_, line_.scale);
        return true;
    }
    if (line_.start > 0.0f)
        stepPresentationTo(timeline_, line_.start);
    watch_.lap();
    return settings_.musicOn || startMusicAndPlayer();
}

// The sound (with music) and the player, once the soundtrack is there; false while it is not.
bool DemoRun::startMusicAndPlayer()
{
    constexpr int MusicWaitMilliseconds = 20;  // between two looks at the window's events
    if (settings_.musicOn) {
        if (!music_.finish(MusicWaitMilliseconds))
            return false;
        loadTimes_.music = watch_.lap();
        startMusic(music_.track(), line_.start);
        loadTimes_.soundDevice = watch_.lap();
    }
    player_ = std::make_unique<Player>(window_, timeline_, line_.start, settings_.musicOn ? &music_.track() : nullptr,
                                       line_.scale, line_.gentle || settings_.gentle);
    watch_.lap();
    return true;
}

void DemoRun::play()
{
    const bool answered = window_.pumpEvents(&playerInput_);  // the frame is drawn even so
    const bool goOn = player_->frame() && answered;
    if (firstFrameDue_ && line_.reportLoadTimes) {
        loadTimes_.firstFrame = watch_.lap();
        printLoadTimes(loadTimes_, stderr);
    }
    firstFrameDue_ = false;
    if (!goOn) {
        if (settings_.musicOn)
            stopMusic(music_.track());
        end();
    }
}

void DemoRun::fail(const char* message)
{
    platform::showErrorMessage(message);
    exitCode_ = 1;
    end();
}

void DemoRun::end()
{
    window_.close();
    platform::shutdown();
    phase_ = Phase::Ended;
}
