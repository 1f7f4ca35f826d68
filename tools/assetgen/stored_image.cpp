/*
 * Converts float pictures to packed file samples and back to an RGBA8 view that can be
 * fingerprinted. storeImage and expandToRgba8 share one byte layout per form, so a change to one
 * needs the same change in the other. The usual path is storeImage, expandToRgba8, pixelHash,
 * hexHash. No state is kept between calls.
 */
#include "tools/assetgen/stored_image.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "tools/assetgen/noise.h"

namespace assetgen {
namespace {

int channelsOf(PngForm form)
{
    switch (form) {
    case PngForm::Grey8:
        return 1;
    case PngForm::Palette8:
        return 1;
    case PngForm::Rgb8:
        return 3;
    case PngForm::Rgb16:
        return 3;
    case PngForm::Rgba8:
        return 4;
    }
    return 0;
}

uint8_t round8(float v)
{
    return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f));
}

// With thresholds spread over [0, 1) the mean result equals the exact value: 0.5 scales to 127.5,
// which a threshold of 0.2 turns into 127 and 0.7 into 128. The cap at 255 is needed because 255
// plus a threshold just below 1 can round up to 256 in float, which would not fit a byte.
uint8_t dither8(float v, float threshold)
{
    const float q = std::floor(clamp01(v) * 255.0f + threshold);
    return static_cast<uint8_t>(std::min(255.0f, q));
}

}  // namespace

const char* formName(PngForm form)
{
    switch (form) {
    case PngForm::Grey8:
        return "grey8";
    case PngForm::Rgb8:
        return "rgb8";
    case PngForm::Rgba8:
        return "rgba8";
    case PngForm::Rgb16:
        return "rgb16";
    case PngForm::Palette8:
        return "palette8+trns";
    }
    return "?";
}

StoredImage storeImage(const FloatImage& image, PngForm form, bool interlaced)
{
    StoredImage out;
    out.width = image.width;
    out.height = image.height;
    out.form = form;
    out.interlaced = interlaced;
    const size_t pixels = static_cast<size_t>(image.width) * image.height;
    const int bytesPerSample = form == PngForm::Rgb16 ? 2 : 1;
    out.rows.reserve(pixels * channelsOf(form) * bytesPerSample);
    std::map<uint32_t, uint8_t> paletteIndex;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float* p = image.at(x, y);
            switch (form) {
            case PngForm::Grey8:
                out.rows.push_back(round8(p[0]));
                break;
            case PngForm::Rgb8:
            case PngForm::Rgba8: {
                // One threshold serves all channels of a pixel, so equal channels stay equal and a
                // grey pixel gets no colour tint. Alpha 0 and 1 still come out as exactly 0 and
                // 255.
                const float t = hash01(x, y, 0x5eedu);
                for (int c = 0; c < 3; ++c)
                    out.rows.push_back(dither8(p[c], t));
                if (form == PngForm::Rgba8)
                    out.rows.push_back(dither8(p[3], t));
                break;
            }
            case PngForm::Rgb16:
                for (int c = 0; c < 3; ++c) {
                    const auto v = static_cast<uint16_t>(std::lround(clamp01(p[c]) * 65535.0f));
                    out.rows.push_back(static_cast<uint8_t>(v >> 8));
                    out.rows.push_back(static_cast<uint8_t>(v & 0xff));
                }
                break;
            case PngForm::Palette8: {
                const std::array<uint8_t, 4> rgba = {round8(p[0]), round8(p[1]), round8(p[2]), round8(p[3])};
                // Red takes the lowest byte, so opaque red becomes 0xff0000ff. Alpha is cast first
                // because shifting it as an int would reach the sign bit.
                const uint32_t key = rgba[0] | rgba[1] << 8 | rgba[2] << 16 | static_cast<uint32_t>(rgba[3]) << 24;
                auto it = paletteIndex.find(key);
                if (it == paletteIndex.end()) {
                    // Checked before the new index is made, so the index fits a byte: the 256th
                    // colour gets 255. A colour already in the map still passes when the palette
                    // is full.
                    if (out.palette.size() == 256)
                        throw std::runtime_error("palette picture has more than 256 distinct colours");
                    it = paletteIndex.emplace(key, static_cast<uint8_t>(out.palette.size())).first;
                    out.palette.push_back(rgba);
                }
                out.rows.push_back(it->second);
                break;
            }
            }
        }
    }
    return out;
}

std::vector<uint8_t> expandToRgba8(const StoredImage& image)
{
    const size_t pixels = static_cast<size_t>(image.width) * image.height;
    std::vector<uint8_t> rgba(pixels * 4);
    const uint8_t* s = image.rows.data();
    for (size_t i = 0; i < pixels; ++i) {
        uint8_t* d = &rgba[i * 4];
        switch (image.form) {
        case PngForm::Grey8:
            d[0] = d[1] = d[2] = s[i];
            d[3] = 255;
            break;
        case PngForm::Rgb8:
            d[0] = s[i * 3];
            d[1] = s[i * 3 + 1];
            d[2] = s[i * 3 + 2];
            d[3] = 255;
            break;
        case PngForm::Rgba8:
            for (int c = 0; c < 4; ++c)
                d[c] = s[i * 4 + c];
            break;
        case PngForm::Rgb16:
            // Pixels are 6 bytes apart and each sample starts with its high byte, so 0xabcd is
            // read as 0xab.
            for (int c = 0; c < 3; ++c)
                d[c] = s[i * 6 + c * 2];
            d[3] = 255;
            break;
        case PngForm::Palette8:
            // Indices are not checked here: each must be below palette.size(), as storeImage
            // ensures.
            for (int c = 0; c < 4; ++c)
                d[c] = image.palette[s[i]][c];
            break;
        }
    }
    return rgba;
}

uint64_t pixelHash(const std::vector<uint8_t>& rgba)
{
    // The start value and multiplier are the standard 64-bit FNV ones, and an empty input returns
    // the start value. XOR has to come before the multiplication, or stored fingerprints would no
    // longer match.
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : rgba) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string hexHash(uint64_t hash)
{
    // Sixteen digits and the terminating zero. Leading zeros are kept, so 0xff ends a string of
    // fourteen zeros.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace assetgen
