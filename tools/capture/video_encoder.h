// Video output of the capture tool: raw RGB frames streamed to an ffmpeg child process.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

struct VideoSettings {
    std::string path;       // output file; its extension picks the codecs
    int width;
    int height;
    double fps;
    int crf;                // constant quality: lower is better and larger
    std::string audioPath;  // raw 16-bit stereo 44.1 kHz PCM, or empty for a silent video
};

// True for the containers the tool knows codecs for: .mp4, .mkv, .webm.
bool knownVideoExtension(const std::string& path);

// The whole ffmpeg command line, program name first. Frames are read from standard input.
std::vector<std::string> ffmpegArguments(const VideoSettings& settings);

struct FfmpegProcess {
    pid_t pid = -1;
    int input = -1;  // write end of ffmpeg's standard input
};

// Starts ffmpeg from PATH with the argument vector (never a shell) in its own process group, so
// that a Ctrl-C reaches only us and we decide how ffmpeg ends. Returns 0 or an errno value
// (ENOENT when there is no ffmpeg).
int startFfmpeg(const std::vector<std::string>& arguments, FfmpegProcess& process);

// Writes one frame; false once ffmpeg no longer reads (it has failed).
bool writeFrame(const FfmpegProcess& process, const unsigned char* data, size_t size);

// Closes ffmpeg's input, so that it finishes the file, and waits for it. Returns its exit status,
// or 128 + the signal that ended it.
int finishFfmpeg(FfmpegProcess& process);
