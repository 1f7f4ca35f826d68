// Benchmark mode: a few seconds of every scene played at a fixed step in the real window, every
// frame drawn and swapped, then a table of frame times.
#pragma once
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/command_line.h"
#include "app/scaled_timeline.h"
#include "shell/settings.h"

struct FrameStats {
    int frames = 0;
    double medianMs = 0.0;
    double p95Ms = 0.0;            // the frame time 95 % of the frames stay within
    double framesPerSecond = 0.0;  // frames over their total time
};

// Statistics of a list of frame times in milliseconds (nearest-rank percentiles).
FrameStats frameStats(std::vector<double> milliseconds);

// Frames measured at one scale setting, scene after scene.
struct Measured {
    std::vector<FrameStats> scenes;
    std::vector<float> scales;  // each scene's at its last frame
    std::vector<double> all;    // every frame's time in milliseconds
};

// The benchmark as frames: each call plays one, so that a desktop loop or a browser's animation
// frames can drive it. At a scale below 1 every scene plays at 1 as well, and the rows say how
// much faster it ran; with the automatic scale they give the scale each scene settled on.
class Benchmark {
public:
    Benchmark(Timeline& timeline, const DemoSettings& settings, ScaleSetting scale);

    // Draws and shows the next frame into the window of that size; false once every scene is
    // measured.
    bool frame(ViewSize window);
    // The table of frame times, once frame has returned false.
    void report(std::FILE* out, ViewSize window) const;

private:
    using Clock = std::chrono::steady_clock;

    void startPass();

    Timeline& scenes_;
    const DemoSettings settings_;
    const ScaleSetting scale_;
    const bool compare_;  // a fixed scale below 1: every scene at 1 first
    ScaledTimeline timeline_;
    ScaledTimeline fullTimeline_;
    Measured measured_;
    Measured full_;
    int scene_ = 0;          // play order
    bool atFull_ = false;    // this pass plays at scale 1 for the comparison
    bool settling_ = false;  // this pass lets the automatic scale settle; its frames are not kept
    int frame_ = 0;          // within the pass's seconds
    std::vector<double> times_;
    Clock::time_point previous_;
};
