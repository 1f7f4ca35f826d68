// Starts a program as a command prompt starts a GUI program: in this console's process tree but
// without standard handles, so that its output reaches the console only if it attaches to it.
// Like a command prompt it stays through Ctrl-C, which is the program's to answer; when the
// console closes it waits for the program to end and passes on its exit code.
//   console_launcher PROGRAM.exe [ARGS...]   exits with the program's exit code
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

HANDLE program = nullptr;

DWORD exitCodeOnceEnded()
{
    WaitForSingleObject(program, INFINITE);
    DWORD code = 2;
    GetExitCodeProcess(program, &code);
    return code;
}

// A handler rather than the ignore flag, which the program would inherit.
BOOL WINAPI onConsoleControl(DWORD event)
{
    // Windows ends this process once the handler returns from a console close.
    if (event == CTRL_CLOSE_EVENT && program)
        ExitProcess(exitCodeOnceEnded());
    return TRUE;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: console_launcher PROGRAM.exe [ARGS...]\n");
        return 2;
    }
    // Arguments are plain words here: quoting each is enough.
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += std::string(i > 1 ? " \"" : "\"") + argv[i] + "\"";
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;  // all three null
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "console_launcher: cannot start %s (error %lu)\n", argv[1], GetLastError());
        return 2;
    }
    CloseHandle(process.hThread);
    program = process.hProcess;
    return static_cast<int>(exitCodeOnceEnded());
}
