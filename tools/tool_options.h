// What the command-line tools share in reading their options: how a tool gives up on a bad
// command line (its name, the message, exit status 2) and how it reads a number option.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/number_option.h"

namespace tool {

[[noreturn]] inline void fail(const char* name, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", name, message.c_str());
    std::exit(2);
}

// The value `text` of number option `option`; the tool `name` gives up when it is none.
inline double number(const char* name, const char* option, const char* text)
{
    double value = 0.0;
    if (!parseNumberOption(text, value))
        fail(name, std::string(option) + " needs a number, not '" + text + "'");
    return value;
}

// The same for a whole number from `low` to `high`.
inline int wholeNumber(const char* name, const char* option, const char* text, int low, int high)
{
    const double value = number(name, option, text);
    if (value != std::floor(value) || value < low || value > high)
        fail(name, std::string(option) + " must be a whole number from " + std::to_string(low) + " to " +
                       std::to_string(high));
    return static_cast<int>(value);
}

}  // namespace tool
