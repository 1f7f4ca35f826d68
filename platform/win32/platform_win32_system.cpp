// Windows system part of the backend: the parent's console, quit requests from the console,
// the program's own path and whole-file reads.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>

#include "platform/platform.h"
#include "platform/win32/backend_win32.h"

namespace platform {
namespace {

// The signal number of the first quit request, 0 while there is none.
std::atomic<int> quitSignalNumber{0};
std::atomic<bool> secondRequestEnds{false};

// Windows ends the process 5 s after a console close whatever the handler does; the run's own
// ending gets 3 s of them, the last-moment teardown the rest.
constexpr DWORD CleanEndMilliseconds = 3000;

int signalOf(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
        return SIGINT;
    case CTRL_BREAK_EVENT:
        return SIGBREAK;
    case CTRL_CLOSE_EVENT:
        return SIGTERM;
    default:
        return 0;
    }
}

// Runs on a thread of its own; the main thread sees the request through quitRequested.
BOOL WINAPI onConsoleControl(DWORD event)
{
    const int signal = signalOf(event);
    if (signal == 0)
        return FALSE;
    int none = 0;
    if (!quitSignalNumber.compare_exchange_strong(none, signal) && secondRequestEnds.load())
        return FALSE;  // the default handler ends the process
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        return TRUE;
    // A console close: Windows ends the process as soon as this returns. The main thread ends
    // the run meanwhile (and with it the process, this thread included); if it has not done so
    // in time, what must not outlive the process is put back here. (A logoff or shutdown reaches
    // a program with windows as a message instead: see the window procedure.)
    Sleep(CleanEndMilliseconds);
    restoreDisplayMode();
    silenceAudioOutput();
    return TRUE;
}

// A handle the standard stream can write to: a file, a pipe or a console.
bool writable(HANDLE handle)
{
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Sends a standard stream that has no destination to the console.
void reopenOnConsole(FILE* stream, int descriptor)
{
#ifndef _UCRT
    // Wine's C runtime reopens no stream that started without a descriptor (Microsoft's does):
    // the stream gets its usual one back first.
    if (_fileno(stream) < 0)
        stream->_file = descriptor;
#endif
    std::freopen("CONOUT$", "w", stream);
}

// A GUI program starts without a console, so its output (--help, --version, errors, the
// benchmark table) would go nowhere when started from a command prompt: the streams without a
// destination go to the console of the parent, when it has one. Redirected streams stay as
// they are.
void attachParentConsole()
{
    const bool outputMissing = !writable(GetStdHandle(STD_OUTPUT_HANDLE));
    const bool errorsMissing = !writable(GetStdHandle(STD_ERROR_HANDLE));
    if (!(outputMissing || errorsMissing))
        return;
    // Access is denied when the process has a console already (Wine gives a GUI program its
    // parent's): that one will do.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
        return;
    if (outputMissing)
        reopenOnConsole(stdout, 1);
    if (errorsMissing)
        reopenOnConsole(stderr, 2);
}

HANDLE openForReading(const char* path)
{
    // FILE_FLAG_BACKUP_SEMANTICS lets a directory open, as POSIX open() does: it reads as empty.
    return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

void prepareProcess(int, char**)
{
    // The Windows heap needs no setting made before the program starts; the console does.
    attachParentConsole();
}

void returnLargeBlocksWhenFreed()
{
    // The Windows heap hands large blocks back to the system by itself.
}

bool workerThreadsAvailable()
{
    return true;
}

unsigned usableCores()
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0)
        return 1;
    unsigned cores = 0;
    for (; process != 0; process &= process - 1)
        ++cores;
    return cores;
}

void catchQuitRequests(bool secondEndsAtOnce)
{
    secondRequestEnds.store(secondEndsAtOnce);
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

bool quitRequested()
{
    return quitSignalNumber.load() != 0;
}

int quitSignal()
{
    return quitSignalNumber.load();
}

std::string executablePath()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
}

bool fileOpens(const char* path)
{
    const HANDLE file = openForReading(path);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

FileRead readWholeFile(const char* path, size_t limit, OverLimit overLimit, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    const HANDLE file = openForReading(path);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileRead::Missing
                                                                              : FileRead::Unreadable;
    }
    LARGE_INTEGER size{};
    // Only a regular disk file has a size to trust.
    const DWORD attributes = GetFileAttributesA(path);
    const FileRead kind =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileRead::Folder
        : GetFileType(file) != FILE_TYPE_DISK                                                 ? FileRead::NotAFile
        : !GetFileSizeEx(file, &size)                                                         ? FileRead::Unreadable
        : static_cast<unsigned long long>(size.QuadPart) > limit && overLimit == OverLimit::Refuse ? FileRead::TooLarge
                                                                                                   : FileRead::Read;
    if (kind != FileRead::Read) {
        CloseHandle(file);
        return kind;
    }
    bytes.resize(static_cast<size_t>(std::min<unsigned long long>(size.QuadPart, limit)));
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        const DWORD wanted = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        if (!ReadFile(file, bytes.data() + done, wanted, &n, nullptr) || n == 0)
            break;
        done += n;
    }
    CloseHandle(file);
    if (done < bytes.size()) {  // shrank while being read, or a read error
        bytes.clear();
        return FileRead::Unreadable;
    }
    return FileRead::Read;
}

}  // namespace platform
