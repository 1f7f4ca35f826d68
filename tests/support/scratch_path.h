// Scratch files of this process under the test's temporary folder: two runs at once on one machine,
// or a single case beside its whole binary, never meet in the same file.
#pragma once
#include <gtest/gtest.h>

#include <string>
#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

inline std::string scratchPath(const std::string& name)
{
#ifdef _WIN32
    const int process = _getpid();
#else
    const int process = getpid();
#endif
    return testing::TempDir() + "orbidane_" + std::to_string(process) + "_" + name;
}
