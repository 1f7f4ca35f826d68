/*
 * Turns capture settings into an ffmpeg command line, runs ffmpeg as a child process and streams
 * raw frames and optional PCM into it through pipes. The caller builds the arguments, calls
 * startFfmpeg, then writeFrame for the frames in order, and ends with finishFfmpeg. FfmpegProcess
 * carries the child's pid, the video pipe's write end and the sound thread between those calls.
 * Video is written on the caller's thread and sound on the feed thread, both through writeAll.
 * After a successful start with sound, finishFfmpeg has to run, because destroying a thread that
 * was not joined terminates the program.
 */
#include "tools/capture/video_encoder.h"

#include "audio/music.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

extern char** environ;

namespace {

bool endsWith(const std::string& text, const std::string& tail)
{
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the tail. The match is case-sensitive, so ".MP4" does not end with ".mp4".
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// ffmpeg reads the sound from this descriptor.
constexpr int AudioFd = 3;

// A pipe may accept fewer bytes than offered, so this loops until the whole buffer is gone.
bool writeAll(int output, const unsigned char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(output, data, size);
        if (written < 0) {
            // An interrupted call that reports EINTR wrote nothing, so the same bytes are tried
            // again.
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

std::string numberText(double value)
{
    char text[32];
    // Ten significant digits keep fractional rates precise without padding whole ones: 60 gives
    // "60" and 30000/1001 gives "29.97002997".
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

}  // namespace

bool knownVideoExtension(const std::string& path)
{
    return endsWith(path, ".mp4") || endsWith(path, ".mkv") || endsWith(path, ".webm");
}

std::vector<std::string> splitEncoderOptions(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    // The added space ends the last word, so no flush is needed after the loop. Text that is empty
    // or all blanks gives no words.
    for (const char c : text + ' ') {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

std::vector<std::string> ffmpegArguments(const VideoSettings& settings)
{
    // ffmpeg applies options to the next file named, so the order matters: the format, size and
    // rate before "pipe:0" describe the raw input, which has no header to tell them. -nostdin
    // keeps ffmpeg from reading the frame pipe as keyboard commands.
    std::vector<std::string> arguments = {"ffmpeg",
                                          "-hide_banner",
                                          "-nostdin",
                                          "-nostats",
                                          "-loglevel",
                                          "error",
                                          "-y",
                                          "-f",
                                          "rawvideo",
                                          "-pix_fmt",
                                          "rgb24",
                                          "-s",
                                          std::to_string(settings.width) + "x" + std::to_string(settings.height),
                                          "-r",
                                          numberText(settings.fps),
                                          "-i",
                                          "pipe:0"};
    if (settings.audio)
        arguments.insert(arguments.end(), {"-f", "s16le", "-ar", std::to_string(musicSampleRate), "-ac",
                                           std::to_string(musicChannels), "-i", "pipe:" + std::to_string(AudioFd)});
    // GL rows run bottom-up.
    arguments.insert(arguments.end(), {"-vf", "vflip", "-pix_fmt", "yuv420p", "-crf", std::to_string(settings.crf)});
    const bool webm = endsWith(settings.path, ".webm");
    // For libvpx-vp9 a bit rate of 0 makes -crf a pure constant-quality setting; otherwise the
    // rate would act as a cap.
    if (webm)
        arguments.insert(arguments.end(), {"-c:v", "libvpx-vp9", "-b:v", "0", "-row-mt", "1"});
    else
        arguments.insert(arguments.end(), {"-c:v", "libx264", "-preset", "medium"});
    if (settings.audio) {
        if (webm)
            arguments.insert(arguments.end(), {"-c:a", "libopus", "-b:a", "160k"});
        else
            arguments.insert(arguments.end(), {"-c:a", "aac", "-b:a", "192k"});
        // The sound covers the whole range; a stopped capture ends with its last frame.
        arguments.push_back("-shortest");
    }
    arguments.insert(arguments.end(), settings.encoderExtra.begin(), settings.encoderExtra.end());
    // The output path has to stay last, after the options that apply to it.
    arguments.push_back(settings.path);
    return arguments;
}

int startFfmpeg(const std::vector<std::string>& arguments, const AudioSource* audio, FfmpegProcess& process)
{
    int video[2];
    int sound[2] = {-1, -1};
    // Close-on-exec keeps the original descriptors out of ffmpeg. If it inherited the write ends,
    // it would never see the end of its own inputs.
    if (pipe2(video, O_CLOEXEC) != 0)
        return errno;
    if (audio && pipe2(sound, O_CLOEXEC) != 0) {
        const int error = errno;
        close(video[0]);
        close(video[1]);
        return error;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The video copy must precede the sound copy. With 0 to 2 open, the video pipe may itself get
    // descriptors 3 and 4, and the sound copy then overwrites 3.
    posix_spawn_file_actions_adddup2(&actions, video[0], STDIN_FILENO);
    if (audio)
        posix_spawn_file_actions_adddup2(&actions, sound[0], AudioFd);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int error = posix_spawnp(&process.pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // ffmpeg now has its own copies. If the read ends stayed open here, writes would block on a
    // full pipe after ffmpeg died instead of failing.
    close(video[0]);
    if (audio)
        close(sound[0]);
    if (error != 0) {
        close(video[1]);
        if (audio)
            close(sound[1]);
        process.pid = -1;
        return error;
    }
    process.input = video[1];
    if (audio)
        process.audioFeed = std::thread([source = *audio, output = sound[1]] {
            // Ends early when ffmpeg stops reading: it has failed, or the video ended first.
            if (writeAll(output, source.pcm, source.available)) {
                const std::vector<unsigned char> silence(64 * 1024, 0);
                // The min keeps the unsigned difference from wrapping when more sound is available
                // than the total. With 100000 of 250000 bytes available, the silence goes out as
                // 65536, 65536 and 18928 bytes.
                for (size_t left = source.total - std::min(source.total, source.available); left > 0;) {
                    const size_t part = std::min(left, silence.size());
                    if (!writeAll(output, silence.data(), part))
                        break;
                    left -= part;
                }
            }
            close(output);
        });
    return 0;
}

bool writeFrame(const FfmpegProcess& process, const unsigned char* data, size_t size)
{
    // Blocks while the pipe is full, so ffmpeg's speed paces the caller. Raw video has no frame
    // markers, so a wrong size would shift the frames after it.
    return writeAll(process.input, data, size);
}

int finishFfmpeg(FfmpegProcess& process)
{
    // End of input is what makes ffmpeg finish, so the close must precede the wait or both sides
    // would wait for each other.
    close(process.input);
    process.input = -1;
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(process.pid, &status, 0)) < 0 && errno == EINTR) {}
    process.pid = -1;
    // ffmpeg has gone, so the feed's writes end.
    if (process.audioFeed.joinable())
        process.audioFeed.join();
    if (waited < 0)
        return 1;
    // A child killed by signal 9 gives 137, as a shell would report it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
