// A number option's value: the whole text plain decimal digits with at most one point ("20",
// "0.5", "30."), and finite. strtod alone would also take signs, exponents, hex ("0x10"), "inf"
// and leading spaces, none of which an option of ours means.
#pragma once
#include <cerrno>
#include <cmath>
#include <cstdlib>

inline bool parseNumberOption(const char* text, double& value)
{
    bool digits = false;
    bool point = false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c >= '0' && *c <= '9')
            digits = true;
        else if (*c == '.' && !point)
            point = true;
        else
            return false;
    }
    if (!digits)
        return false;
    errno = 0;
    value = std::strtod(text, nullptr);
    return errno == 0 && std::isfinite(value);
}
