// Video output of the capture tool: raw RGB frames and raw PCM streamed to an ffmpeg child process.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <thread>
#include <vector>

struct VideoSettings {
    std::string path;  // output file; its extension picks the codecs
    int width;
    int height;
    double fps;
    int crf;                                // constant quality: lower is better and larger
    bool audio;                             // 16-bit stereo 44.1 kHz PCM on a second pipe
    std::vector<std::string> encoderExtra;  // the user's own output options, after ours so they win
};

// True for the containers the tool knows codecs for: .mp4, .mkv, .webm.
bool knownVideoExtension(const std::string& path);

// Splits the user's encoder options at white space; no quoting, since no shell is involved.
std::vector<std::string> splitEncoderOptions(const std::string& text);

// The whole ffmpeg command line, program name first. Frames come on standard input, sound on
// descriptor 3.
std::vector<std::string> ffmpegArguments(const VideoSettings& settings);

// The sound for the video: `available` bytes of PCM followed by silence up to `total` bytes.
struct AudioSource {
    const unsigned char* pcm = nullptr;
    size_t available = 0;
    size_t total = 0;
};

struct FfmpegProcess {
    pid_t pid = -1;
    int input = -1;  // write end of ffmpeg's standard input
    std::thread audioFeed;
};

// Starts ffmpeg from PATH with the argument vector (never a shell) in its own process group, so
// that a Ctrl-C reaches only us and we decide how ffmpeg ends. With `audio`, a thread feeds it the
// sound while frames are written, so neither stream waits for the other. The source must stay
// valid until finishFfmpeg returns. Returns 0 or an errno value (ENOENT when there is no ffmpeg).
int startFfmpeg(const std::vector<std::string>& arguments, const AudioSource* audio, FfmpegProcess& process);

// Writes one frame; false once ffmpeg no longer reads (it has failed).
bool writeFrame(const FfmpegProcess& process, const unsigned char* data, size_t size);

// Closes ffmpeg's input, so that it finishes the file, and waits for it and the sound feed.
// Returns its exit status, or 128 + the signal that ended it.
int finishFfmpeg(FfmpegProcess& process);
