// A number option's value: the whole text a finite decimal number.
#pragma once
#include <cerrno>
#include <cmath>
#include <cstdlib>

inline bool parseNumberOption(const char* text, double& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && errno == 0 && std::isfinite(value);
}
