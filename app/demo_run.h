// One run of the demo as a sequence of frames: the settings (dialog or command line), the
// window, the loading screen's steps, the start of the music, then the presentation, then the
// teardown. Each call does one step and returns, so a desktop loop or a browser's animation
// frames can drive it alike.
#pragma once
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "app/benchmark.h"
#include "app/command_line.h"
#include "app/player.h"
#include "audio/music.h"
#include "platform/platform.h"
#include "render/load_times.h"
#include "render/picture_decoding.h"
#include "render/texture.h"
#include "shell/loading_screen.h"
#include "shell/settings.h"
#include "shell/window.h"

// The run's soundtrack, which decodes on its own thread while the setup dialog waits and the
// scenes load (where the platform has threads).
class MusicLoading {
public:
    MusicTrack& track() { return track_; }
    void start();
    // Waits for the decoding; loads here when it did not start.
    void finish();
    // Ends a decoding under way and frees the track: the music was turned off.
    void abandon();
    // A decoding under way ends early (the run ended before the music played).
    ~MusicLoading();

private:
    void stopDecoding();

    MusicTrack track_;  // written by the thread until it is joined
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

class DemoRun {
public:
    explicit DemoRun(const CommandLine& line) : line_(line) {}

    // One step of the run; goOn is false once it has ended (see exitCode).
    platform::FrameResult frame();
    // 0 when the user ended the run or it ran to its end, 1 after a failure.
    int exitCode() const { return exitCode_; }

    static platform::FrameResult frame(void* run) { return static_cast<DemoRun*>(run)->frame(); }

private:
    enum class Phase { Setup, Loading, Starting, Benchmark, Playing, Ended };

    // The settings, the window and the start of the decoding; false while the dialog is not
    // answered yet (the next frame asks again) and when the run ended here.
    bool setUp();
    bool workAhead();
    bool start();
    void play();
    void fail(const char* message);
    void end();

    const CommandLine line_;
    Phase phase_ = Phase::Setup;
    int exitCode_ = 0;
    DemoSettings settings_;
    std::vector<PictureRequest> pictures_;  // in loading order
    PicturesAhead picturesAhead_;
    bool setUpBegun_ = false;
    bool loaderContextOpen_ = false;
    DemoWindow window_;
    Timeline timeline_;
    LoadTimes loadTimes_;
    LoadStopwatch watch_;
    MusicLoading music_;
    std::unique_ptr<Loading> loading_;
    std::unique_ptr<Player> player_;
    const std::function<void(const platform::Event&)> playerInput_ = [this](const platform::Event& event) {
        if (event.type == platform::Event::Type::Seek)
            player_->seekTo(event.seconds);
        else
            player_->key(event.key);
    };
    std::unique_ptr<Benchmark> benchmark_;
    // Escape ends a benchmark; nothing else does anything.
    const std::function<void(const platform::Event&)> benchmarkInput_ = [](const platform::Event&) {};
    bool firstFrameDue_ = true;
};
