#include "app/player.h"

#include <algorithm>

#include "audio/music.h"
#include "scenes/timeline.h"

namespace {

constexpr float SeekStep = 10.0f;
// Seeking and --start use the capture tool's steady step, so a picture reached either way is the
// one a run at this rate shows.
constexpr double SeekStepsPerSecond = 60.0;
// A held picture is drawn again now and then (a window that was covered needs it), not at full speed.
constexpr uint32_t PausedFrameMilliseconds = 50;
// The track holds no PCM past its cap: a run longer than that would end in silence.
static_assert(RunEnd <= musicMaxSeconds);

}  // namespace

void stepPresentationTo(Timeline& timeline, float t)
{
    timeline.stepTo(t, SeekStepsPerSecond);
}

bool isSeekKey(platform::Key key)
{
    return key == platform::Key::Left || key == platform::Key::Right || key == platform::Key::Home;
}

float seekTarget(float t, platform::Key key)
{
    switch (key) {
    case platform::Key::Left:
        return std::max(0.0f, t - SeekStep);
    case platform::Key::Right:
        return std::min(TimelineEnd, t + SeekStep);
    case platform::Key::Home:
        return 0.0f;
    default:
        return t;
    }
}

// The clock starts right after playback: picture and sound share only this start.
Player::Player(DemoWindow& window, Timeline& timeline, float start, MusicTrack* music, ScaleSetting scale, bool gentle)
    : window_(window), timeline_(timeline), music_(music), clock_(platform::milliseconds(), start),
      scaled_(scale, timeline, gentle)
{
}

bool Player::frame()
{
    const auto start = std::chrono::steady_clock::now();
    if (previousStart_)
        scaled_.frameTook(std::chrono::duration<double>(start - *previousStart_).count());
    previousStart_ = start;
    const float t = clock_.now(platform::milliseconds());
    platform::showPresentationTime(t, clock_.paused());
    if (clock_.paused() && !heldFrameDue_) {
        scaled_.redraw(t, window_.size());
        previousStart_.reset();
    } else {
        scaled_.render(t, window_.size());
        heldFrameDue_ = false;
    }
    platform::swapBuffers();
    title_.update(t, clock_.paused(), window_);
    return t <= RunEnd;
}

void Player::key(platform::Key key)
{
    if (key == platform::Key::Space)
        togglePause();
    else if (isSeekKey(key))
        seek(seekTarget(clock_.now(platform::milliseconds()), key));
}

void Player::seekTo(float t)
{
    seek(std::clamp(t, 0.0f, TimelineEnd));
}

uint32_t Player::restMilliseconds() const
{
    return clock_.paused() ? PausedFrameMilliseconds : 1;
}

void Player::togglePause()
{
    previousStart_.reset();
    if (clock_.paused())
        clock_.resume(platform::milliseconds());
    else
        clock_.pause(platform::milliseconds());
    if (music_) {
        // Resuming puts the sound exactly where the picture is.
        if (!clock_.paused())
            seekMusic(*music_, clock_.now(platform::milliseconds()));
        pauseMusic(*music_, clock_.paused());
    }
}

void Player::seek(float target)
{
    previousStart_.reset();
    stepPresentationTo(timeline_, target);
    if (music_) {
        seekMusic(*music_, target);
        pauseMusic(*music_, clock_.paused());
    }
    clock_.seek(target, platform::milliseconds());
    heldFrameDue_ = clock_.paused();
}
