// Every picture the scenes load: file name, size, PNG form and renderer.
#pragma once

#include <vector>

#include "tools/assetgen/raster.h"
#include "tools/assetgen/stored_image.h"

namespace assetgen {

struct AssetSpec {
    const char* name;  // file name under resources/, no extension
    int width;
    int height;
    PngForm form;
    bool interlaced;  // Adam7
    FloatImage (*render)(int width, int height);
};

const std::vector<AssetSpec>& catalogue();

// Written beside the pictures; their extensions keep them apart from the
// extension-less picture names.
constexpr const char* kContactSheetName = "contact-sheet.png";
constexpr const char* kManifestName = "pictures.manifest";

}  // namespace assetgen
