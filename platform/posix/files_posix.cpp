// Whole-file reads through the POSIX file interface, shared by the Linux and web backends.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
    struct stat info {};
    const bool folder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    ::close(fd);
    return !folder;
}

FileRead readWholeFile(const char* path, size_t limit, OverLimit overLimit, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    const int fd = openForReading(path);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Unreadable;
    struct stat info {};
    // Only a regular file has a size to trust; a directory claims an absurd one on some file systems.
    const FileRead kind = ::fstat(fd, &info) != 0  ? FileRead::Unreadable
                          : S_ISDIR(info.st_mode)  ? FileRead::Folder
                          : !S_ISREG(info.st_mode) ? FileRead::NotAFile
                          : static_cast<unsigned long long>(info.st_size) > limit && overLimit == OverLimit::Refuse
                              ? FileRead::TooLarge
                              : FileRead::Read;
    if (kind != FileRead::Read) {
        ::close(fd);
        return kind;
    }
    bytes.resize(std::min(static_cast<size_t>(info.st_size), limit));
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
        return FileRead::Unreadable;
    }
    return FileRead::Read;
}

}  // namespace platform
