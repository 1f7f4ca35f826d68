// The presentation, one frame a call, with the player's keys: Space pauses and resumes picture
// and sound together, Left and Right seek 10 s, Home goes back to the start.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>

#include "app/clock.h"
#include "app/scaled_timeline.h"
#include "platform/platform.h"
#include "shell/window.h"
#include "shell/window_title.h"

struct MusicTrack;

// Every scene as a steady run leaves it just before t: stepped from 0 on a fixed 60 Hz grid.
void stepPresentationTo(Timeline& timeline, float t);

bool isSeekKey(platform::Key key);
// Where a seek key takes the presentation from t; t itself for any other key.
float seekTarget(float t, platform::Key key);

class Player {
public:
    // Plays from demo time `start` (the scenes stepped there and the music started there
    // already) at the given render scale: the clock starts now. `music` follows the picture's
    // pauses and seeks; null when the run has no music.
    Player(DemoWindow& window, Timeline& timeline, float start, MusicTrack* music, ScaleSetting scale, bool gentle);

    // A key of the window's events (Space, Left, Right, Home; the rest mean nothing here).
    void key(platform::Key key);
    // Goes to demo time t (clamped to the timeline), picture and sound, paused or not.
    void seekTo(float t);
    // Draws and shows one frame and updates the title; false once the run has reached its end.
    bool frame();
    // How long the caller may rest before the next frame: a held picture is drawn now and then.
    uint32_t restMilliseconds() const;

private:
    void togglePause();
    void seek(float target);

    DemoWindow& window_;
    Timeline& timeline_;
    MusicTrack* music_;
    PresentationClock clock_;
    TitleClock title_;
    ScaledTimeline scaled_;
    bool heldFrameDue_ = false;  // a seek while paused shows the new picture once
    // The start of the frame before, while frames are played one after another; the time from it
    // to the next start is that frame's time.
    std::optional<std::chrono::steady_clock::time_point> previousStart_;
};
