// Windows system part of the backend: quit requests from the console, the program's own path
// and whole-file reads.
#include <windows.h>

#include <atomic>

#include "platform.h"

namespace platform {
namespace {

std::atomic<bool> quitSignalled{false};

// Runs on a thread of its own; the main thread sees the flag.
BOOL WINAPI onConsoleControl(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
        quitSignalled.store(true);
        return TRUE;
    default:
        return FALSE;
    }
}

HANDLE openForReading(const char* path)
{
    // FILE_FLAG_BACKUP_SEMANTICS lets a directory open, as it does on the other platform.
    return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

void returnLargeBlocksWhenFreed()
{
    // The Windows heap hands large blocks back to the system by itself.
}

bool workerThreadsAvailable()
{
    return true;
}

void catchQuitSignals()
{
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

bool quitRequested()
{
    return quitSignalled.load();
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
    return true;
}

bool readWholeFile(const char* path, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    const HANDLE file = openForReading(path);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    // Only a regular disk file has a size to trust.
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) ||
        (GetFileAttributesA(path) & FILE_ATTRIBUTE_DIRECTORY) != 0 || size.QuadPart > 0x7fffffff) {
        CloseHandle(file);
        return false;
    }
    bytes.resize(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        if (!ReadFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n, nullptr) || n == 0)
            break;
        done += n;
    }
    CloseHandle(file);
    if (done < bytes.size()) {  // shrank while being read, or a read error
        bytes.clear();
        return false;
    }
    return true;
}

}  // namespace platform
