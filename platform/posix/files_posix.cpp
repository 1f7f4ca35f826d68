// Whole-file reads through the POSIX file interface, shared by the Linux and web backends.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace platform {
namespace {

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
