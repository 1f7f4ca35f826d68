// POSIX part of the Linux backend: termination signals and whole-file reads.
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform.h"

namespace platform {
namespace {

// The signal that asked to quit, 0 while none has.
volatile std::sig_atomic_t quitSignalNumber = 0;

extern "C" void onQuitSignal(int signal)
{
    quitSignalNumber = signal;
}

// Opening never waits: a FIFO without a writer would otherwise block the program for good.
int openForReading(const char* path)
{
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

void catchQuitRequests(bool secondEndsAtOnce)
{
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    // With SA_RESETHAND the handler goes after the first signal: the next one ends the process.
    action.sa_flags = secondEndsAtOnce ? SA_RESETHAND : 0;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void returnLargeBlocksWhenFreed()
{
    // A fixed threshold: glibc would otherwise raise it after the first large free and keep the
    // next pictures' memory in its heaps.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

bool workerThreadsAvailable()
{
    return true;
}

bool quitRequested()
{
    return quitSignalNumber != 0;
}

int quitSignal()
{
    return quitSignalNumber;
}

std::string executablePath()
{
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

bool fileOpens(const char* path)
{
    const int fd = openForReading(path);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool readWholeFile(const char* path, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    const int fd = openForReading(path);
    if (fd < 0)
        return false;
    struct stat info {};
    // Only a regular file has a size to trust; a directory claims an absurd one on some file systems.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (done < bytes.size()) {  // shrank while being read, or a read error
        bytes.clear();
        return false;
    }
    return true;
}

}  // namespace platform
