/*
 * Describes a StoredImage to pngfile as a layout and one pointer per row, then turns the failure
 * text that comes back into an exception. The pointers lead into image.rows, so no pixels are
 * copied here.
 */
#include "tools/assetgen/png_write.h"

#include <stdexcept>
#include <vector>

#include "tools/pngfile/png_file.h"

namespace assetgen {
namespace {

pngfile::Colour colour(PngForm form)
{
    switch (form) {
    case PngForm::Grey8:
        return pngfile::Colour::Grey;
    case PngForm::Rgb8:
    case PngForm::Rgb16:
        return pngfile::Colour::Rgb;
    case PngForm::Rgba8:
        return pngfile::Colour::Rgba;
    case PngForm::Palette8:
        return pngfile::Colour::Palette;
    }
    return pngfile::Colour::Rgb;
}

}  // namespace

void writePng(const StoredImage& image, const std::string& path)
{
    pngfile::Layout layout;
    layout.width = image.width;
    layout.height = image.height;
    layout.colour = colour(image.form);
    layout.bitDepth = image.form == PngForm::Rgb16 ? 16 : 8;
    layout.interlaced = image.interlaced;
    layout.palette = image.palette;
    // Taking the row size from the data suits every form: 10 pixels of Rgb16 give 60 bytes. The
    // height is the divisor and must not be 0.
    const size_t rowBytes = image.rows.size() / static_cast<size_t>(image.height);
    std::vector<const uint8_t*> rows;
    for (int y = 0; y < image.height; ++y)
        rows.push_back(image.rows.data() + rowBytes * y);
    const std::string failure = pngfile::write(path, layout, rows);
    if (!failure.empty())
        throw std::runtime_error(failure);
}

}  // namespace assetgen
