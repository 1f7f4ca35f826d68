// One run of the demo as a sequence of frames: the settings (dialog or command line), the
// window, the loading screen's steps, the start of the music, then the presentation, then the
// teardown. Each call does one step and returns, so a desktop loop or a browser's animation
// frames can drive it alike.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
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
// scenes load (where the platform has threads). The thread owns what it works on, so that neither
// a quit nor a decoding over its time budget ever waits for the codec: the run leaves the thread
// behind (it ends at its next step, or with the process).
class MusicLoading {
public:
    // The decoded track once finish said so; an empty (silent) one when there is none.
    MusicTrack& track() { return ready_ ? *ready_ : silent_; }
    void start();
    // True once the track is there: decoded, or given up over the time budget (then silent);
    // waits at most `waitMilliseconds` for it. Loads here when the decoding did not start.
    bool finish(int waitMilliseconds);
    // Ends a decoding under way and frees the track: the music was turned off.
    void abandon();
    // A decoding under way ends early (the run ended before the music played).
    ~MusicLoading();

private:
    struct Decoding {
        MusicTrack track;  // the thread's until done
        std::atomic<bool> stop{false};
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
    };
    void leaveDecoding();

    std::shared_ptr<Decoding> decoding_;         // shared with the thread while it runs
    double budget_ = 0.0;                        // seconds
    std::chrono::steady_clock::time_point due_;  // when that time budget runs out
    MusicTrack* ready_ = nullptr;                // the decoded track once finish found it done, or silent_
    MusicTrack silent_;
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
    enum class Phase { Setup, Loading, Starting, Music, Benchmark, Playing, Ended };

    // The settings, the window and the start of the decoding; false while the dialog is not
    // answered yet (the next frame asks again) and when the run ended here.
    bool setUp();
    bool workAhead();
    bool start();
    bool startMusicAndPlayer();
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
