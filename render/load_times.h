// Where the time from Start to the first frame goes, for `orbidane --load-times` and the load
// benchmark: a sink that the run (DemoRun) owns and hands to each loading step. Main thread only; adding up
// costs a clock reading per step.
#pragma once
#include <chrono>
#include <cstdio>

struct LoadTimes {
    double window = 0;         // opening the window and its GL context
    double loadingScreen = 0;  // drawing the loading screen's steps
    double pictureWait = 0;    // waiting for pictures the workers had not decoded yet (or decoding them here)
    double uploads = 0;        // glTexImage2D
    double mipmaps = 0;        // building the mipmap chains
    double programs = 0;       // compiling and linking the scenes' programs
    double music = 0;          // waiting for the soundtrack's decoding after the pictures
    double soundDevice = 0;    // opening the sound device and starting playback
    double firstFrame = 0;     // the first frame drawn and swapped
    // Before Start, while the setup dialog waited for the user (not part of the steps above).
    int texturesAhead = 0;    // textures made then
    int texturesTaken = 0;    // of those, the ones the loading took instead of making them again
    double aheadUploads = 0;  // the time their uploads took
};

// Seconds since construction or the last lap.
class LoadStopwatch {
public:
    double lap()
    {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return seconds;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// One line per step, and their sum, on `out`.
void printLoadTimes(const LoadTimes& times, std::FILE* out);
