// Frames as PNG files that appear whole or not at all.
#pragma once
#include <string>

#include "tools/capture/frame_queue.h"

// zlib levels: 0 stores, 9 packs tightest; see README for the measurements behind the default.
constexpr int DefaultPngLevel = 1;

// Writes the frame as an 8-bit RGB PNG under a temporary name beside `path` ("<path>.part"), then
// renames it to `path`. Returns an empty text, or the reason it failed (nothing is left behind).
std::string writePngFile(const std::string& path, const Frame& frame, int width, int height, int level);
