// Benchmark mode: a few seconds of every scene played at a fixed step in the real window, every
// frame drawn and swapped, then a table of frame times.
#pragma once
#include <cstdio>
#include <vector>

#include "app/command_line.h"
#include "shell/settings.h"
#include "shell/window.h"

struct FrameStats {
    int frames = 0;
    double medianMs = 0.0;
    double p95Ms = 0.0;            // the frame time 95 % of the frames stay within
    double framesPerSecond = 0.0;  // frames over their total time
};

// Statistics of a list of frame times in milliseconds (nearest-rank percentiles).
FrameStats frameStats(std::vector<double> milliseconds);

// Plays and prints; false when a quit request or Escape ended it early (nothing is printed then).
// At a scale below 1 every scene plays at 1 as well, and the rows say how much faster it ran; with
// the automatic scale they give the scale each scene settled on.
bool runBenchmark(std::FILE* out, DemoWindow& window, const DemoSettings& settings, ScaleSetting scale);
