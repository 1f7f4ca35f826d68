// The WIDTHxHEIGHT option of the demo and the capture tool.
#pragma once
#include <cstdio>

constexpr int MaxSide = 16384;

enum class SizeParse { Ok, Malformed, OutOfRange };

// Reads exactly WIDTHxHEIGHT; both must lie between 1 and MaxSide.
inline SizeParse parseSize(const char* text, int& width, int& height)
{
    char tail = 0;
    if (std::sscanf(text, "%dx%d%c", &width, &height, &tail) != 2)
        return SizeParse::Malformed;
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide)
        return SizeParse::OutOfRange;
    return SizeParse::Ok;
}
