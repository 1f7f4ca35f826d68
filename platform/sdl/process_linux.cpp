// The Linux backend's process: termination signals, threads, memory, the executable's path.
#include <malloc.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/platform.h"

namespace platform {
namespace {

// The signal that asked to quit, 0 while none has.
volatile std::sig_atomic_t quitSignalNumber = 0;

extern "C" void onQuitSignal(int signal)
{
    quitSignalNumber = signal;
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

void prepareProcess(int, char** argv)
{
    // glibc reads its tunables only as a process starts, so the setting takes an exec of the same
    // program (same pid, arguments and environment plus this one tunable). Once is enough: a
    // second start finds it set, and a failed exec goes on without it.
    constexpr const char* HugePages = "glibc.malloc.hugetlb=1";
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables && std::strstr(tunables, "glibc.malloc.hugetlb"))
        return;
    const std::string value = tunables && *tunables ? std::string(tunables) + ":" + HugePages : HugePages;
    if (::setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0)
        return;
    ::execv("/proc/self/exe", argv);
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

unsigned usableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0)
        return std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&cores)));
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

}  // namespace platform
