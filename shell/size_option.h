// The WIDTHxHEIGHT option of the demo and the capture tool.
#pragma once

#include <string>

constexpr int MaxSide = 16384;
// An 8K screen's pixels: a window of more (16384 x 16384 is 4.4 GB of drawing buffers on llvmpipe)
// would only stall the loading while it took memory no display shows.
constexpr int MaxPixelsWide = 7680;
constexpr int MaxPixelsHigh = 4320;
constexpr long MaxPixels = long{MaxPixelsWide} * MaxPixelsHigh;

enum class SizeParse { Ok, Malformed, OutOfRange };

// One side: decimal digits only (no sign, no space), at `text` and moved past them; a long run of
// digits stays above MaxSide instead of wrapping round to a small number.
inline bool parseSide(const char*& text, long& side)
{
    const char* start = text;
    side = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        side = side > MaxSide ? side : side * 10 + (*text - '0');
    return text != start;
}

// Reads exactly WIDTHxHEIGHT; both must lie between 1 and MaxSide, with at most MaxPixels in all.
inline SizeParse parseSize(const char* text, int& width, int& height)
{
    long w = 0;
    long h = 0;
    if (!parseSide(text, w) || *text != 'x' || !parseSide(++text, h) || *text != '\0')
        return SizeParse::Malformed;
    if (w < 1 || h < 1 || w > MaxSide || h > MaxSide || w * h > MaxPixels)
        return SizeParse::OutOfRange;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return SizeParse::Ok;
}

// The bounds as the error messages give them.
inline std::string sizeBounds()
{
    return "between 1x1 and " + std::to_string(MaxSide) + "x" + std::to_string(MaxSide) + " of at most " +
           std::to_string(MaxPixelsWide) + "x" + std::to_string(MaxPixelsHigh) + " pixels";
}
