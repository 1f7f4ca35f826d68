// One overview PNG of every generated picture with its name, for review.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/stored_image.h"

namespace assetgen {

struct Thumbnail {
    std::string caption;        // name, size and form
    int width = 0, height = 0;  // thumbnail size
    std::vector<uint8_t> rgba;  // straight alpha
};

// Box-filtered copy that fits inside maxWidth × maxHeight.
Thumbnail makeThumbnail(const std::string& caption, const StoredImage& image, int maxWidth, int maxHeight);

// Lays the thumbnails out in a grid on a dark card, transparent parts over a
// checkerboard, each with its caption below.
StoredImage composeContactSheet(const std::vector<Thumbnail>& thumbnails);

}  // namespace assetgen
