#include "player.h"

#include <algorithm>

#include "clock.h"
#include "load_times.h"
#include "loading_screen.h"
#include "music.h"
#include "platform.h"
#include "timeline.h"

namespace {

constexpr float EndOfPresentation = 600.0f;
constexpr float SeekStep = 10.0f;
// Seeking and --start use the capture tool's steady step, so a picture reached either way is the
// one a run at this rate shows.
constexpr double SeekStepsPerSecond = 60.0;
// A held picture is drawn again now and then (a window that was covered needs it), not at full speed.
constexpr uint32_t PausedFrameMilliseconds = 50;

}  // namespace

void stepPresentationTo(float t)
{
    stepTimelineTo(t, SeekStepsPerSecond);
}

bool isSeekKey(int keyCode)
{
    return keyCode == platform::key::Left || keyCode == platform::key::Right || keyCode == platform::key::Home;
}

float seekTarget(float t, int keyCode)
{
    switch (keyCode) {
    case platform::key::Left:
        return std::max(0.0f, t - SeekStep);
    case platform::key::Right:
        return std::min(TimelineEnd, t + SeekStep);
    case platform::key::Home:
        return 0.0f;
    default:
        return t;
    }
}

void playPresentation(float start, bool music, bool reportLoadTimes)
{
    LoadStopwatch firstFrame;
    // The clock starts right after playback: picture and sound share only this start.
    PresentationClock clock(platform::milliseconds(), start);
    bool quit = false;
    bool heldFrameDue = false;  // a seek while paused shows the new picture once
    while (!quit) {
        float t = clock.now(platform::milliseconds());
        platform::Message message;
        while (platform::peekMessage(message)) {
            if (message.type == platform::MessageType::Quit)
                quit = true;
            if (message.type == platform::MessageType::KeyDown) {
                const int code = message.code;
                if (code == platform::key::Space) {
                    if (clock.paused())
                        clock.resume(platform::milliseconds());
                    else
                        clock.pause(platform::milliseconds());
                    if (music) {
                        // Resuming puts the sound exactly where the picture is.
                        if (!clock.paused())
                            seekMusic(clock.now(platform::milliseconds()));
                        pauseMusic(clock.paused());
                    }
                } else if (isSeekKey(code)) {
                    const float target = seekTarget(t, code);
                    stepPresentationTo(target);
                    if (music) {
                        seekMusic(target);
                        pauseMusic(clock.paused());
                    }
                    clock.seek(target, platform::milliseconds());
                    heldFrameDue = clock.paused();
                }
                t = clock.now(platform::milliseconds());
            }
            platform::translateMessage(message);
            platform::dispatchMessage(message);
        }
        if (clock.paused() && !heldFrameDue) {
            redrawTimeline(t);
        } else {
            renderTimeline(t);
            heldFrameDue = false;
        }
        if (t > EndOfPresentation)
            quit = true;
        platform::swapBuffers();
        if (reportLoadTimes) {
            loadTimes.firstFrame = firstFrame.lap();
            printLoadTimes(stderr);
            reportLoadTimes = false;
        }
        updateWindowTitle(t, clock.paused());
        platform::sleepMilliseconds(clock.paused() ? PausedFrameMilliseconds : 1);
    }
}
