// Writes a StoredImage as a PNG file with libpng.
#pragma once

#include <string>

#include "tools/assetgen/stored_image.h"

namespace assetgen {

// Writes to a temporary file beside `path` and renames it into place, so an
// interrupted run never leaves a truncated picture. Throws std::runtime_error
// with the path and libpng's message on failure.
void writePng(const StoredImage& image, const std::string& path);

}  // namespace assetgen
