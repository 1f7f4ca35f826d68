#include "video_encoder.h"

#include "music.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

extern char** environ;

namespace {

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string numberText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

}  // namespace

bool knownVideoExtension(const std::string& path)
{
    return endsWith(path, ".mp4") || endsWith(path, ".mkv") || endsWith(path, ".webm");
}

std::vector<std::string> ffmpegArguments(const VideoSettings& settings)
{
    std::vector<std::string> arguments = {
        "ffmpeg", "-hide_banner", "-nostdin", "-nostats", "-loglevel", "error", "-y",
        "-f", "rawvideo", "-pix_fmt", "rgb24",
        "-s", std::to_string(settings.width) + "x" + std::to_string(settings.height),
        "-r", numberText(settings.fps), "-i", "pipe:0"};
    if (!settings.audioPath.empty())
        arguments.insert(arguments.end(), {"-f", "s16le", "-ar", std::to_string(musicSampleRate), "-ac",
                                             std::to_string(musicChannels), "-i", settings.audioPath});
    // GL rows run bottom-up.
    arguments.insert(arguments.end(), {"-vf", "vflip", "-pix_fmt", "yuv420p", "-crf", std::to_string(settings.crf)});
    const bool webm = endsWith(settings.path, ".webm");
    if (webm)
        arguments.insert(arguments.end(), {"-c:v", "libvpx-vp9", "-b:v", "0", "-row-mt", "1"});
    else
        arguments.insert(arguments.end(), {"-c:v", "libx264", "-preset", "medium"});
    if (!settings.audioPath.empty()) {
        if (webm)
            arguments.insert(arguments.end(), {"-c:a", "libopus", "-b:a", "160k"});
        else
            arguments.insert(arguments.end(), {"-c:a", "aac", "-b:a", "192k"});
        // The sound covers the whole range; a stopped capture ends with its last frame.
        arguments.push_back("-shortest");
    }
    arguments.push_back(settings.path);
    return arguments;
}

int startFfmpeg(const std::vector<std::string>& arguments, FfmpegProcess& process)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return errno;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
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
    close(ends[0]);
    if (error != 0) {
        close(ends[1]);
        process.pid = -1;
        return error;
    }
    process.input = ends[1];
    return 0;
}

bool writeFrame(const FfmpegProcess& process, const unsigned char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(process.input, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

int finishFfmpeg(FfmpegProcess& process)
{
    close(process.input);
    process.input = -1;
    int status = 0;
    while (waitpid(process.pid, &status, 0) < 0)
        if (errno != EINTR)
            return 1;
    process.pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
