// The WIDTHxHEIGHT option of the demo and the capture tool.
#pragma once

constexpr int MaxSide = 16384;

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

// Reads exactly WIDTHxHEIGHT; both must lie between 1 and MaxSide.
inline SizeParse parseSize(const char* text, int& width, int& height)
{
    long w = 0;
    long h = 0;
    if (!parseSide(text, w) || *text != 'x' || !parseSide(++text, h) || *text != '\0')
        return SizeParse::Malformed;
    if (w < 1 || h < 1 || w > MaxSide || h > MaxSide)
        return SizeParse::OutOfRange;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return SizeParse::Ok;
}
