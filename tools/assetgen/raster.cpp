/*
 * Blurs pictures with three box passes, each along the rows and then the columns, so the cost per
 * pixel hardly grows with sigma. gaussianBlur hands each channel to blurChannel, which gets its
 * widths from boxWidths and filters line by line with boxLine.
 */
#include "tools/assetgen/raster.h"

#include <cmath>

namespace assetgen {
namespace {

int resolve(int i, int n, bool wrap)
{
    // C++ remainders keep the sign of i, hence the second step: -1 with n = 8 gives -1, then 7.
    if (wrap)
        return ((i % n) + n) % n;
    return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

// Widths of three successive box filters whose combination approximates a
// Gaussian of the given sigma.
void boxWidths(float sigma, int widths[3])
{
    const double ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    // An odd width keeps the box centred on its sample. For sigma 2, ideal is 4.12, so lower is 3,
    // upper 5 and m 1.5, which gives widths 3, 3, 5.
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = (12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0);
    for (int i = 0; i < 3; ++i)
        widths[i] = i < std::lround(m) ? lower : upper;
}

// Running-sum box filter over `count` values spaced `stride` apart.
void boxLine(const float* src, float* dst, int count, int stride, int radius, bool wrap)
{
    const float scale = 1.0f / (2 * radius + 1);
    double sum = 0;
    for (int t = -radius; t <= radius; ++t)
        sum += src[resolve(t, count, wrap) * stride];
    for (int i = 0; i < count; ++i) {
        dst[i * stride] = static_cast<float>(sum * scale);
        // The window slides by one sample. src is still read after dst is written, so the two must
        // not overlap.
        sum += src[resolve(i + radius + 1, count, wrap) * stride] - src[resolve(i - radius, count, wrap) * stride];
    }
}

}  // namespace

std::vector<float> blurChannel(const std::vector<float>& values, int width, int height, float sigma, bool wrap)
{
    if (sigma <= 0)
        return values;
    int widths[3];
    boxWidths(sigma, widths);
    std::vector<float> a = values, b(values.size());
    for (int pass = 0; pass < 3; ++pass) {
        const int radius = (widths[pass] - 1) / 2;
        for (int y = 0; y < height; ++y)
            boxLine(&a[static_cast<size_t>(y) * width], &b[static_cast<size_t>(y) * width], width, 1, radius, wrap);
        // Columns go from b back into a, so a holds the result of each full pass.
        for (int x = 0; x < width; ++x)
            boxLine(&b[x], &a[x], height, width, radius, wrap);
    }
    return a;
}

FloatImage gaussianBlur(const FloatImage& image, float sigma, bool wrap)
{
    FloatImage out(image.width, image.height);
    const size_t pixels = static_cast<size_t>(image.width) * image.height;
    std::vector<float> channel(pixels);
    for (int c = 0; c < 4; ++c) {
        for (size_t i = 0; i < pixels; ++i)
            channel[i] = image.data[i * 4 + c];
        const std::vector<float> blurred = blurChannel(channel, image.width, image.height, sigma, wrap);
        for (size_t i = 0; i < pixels; ++i)
            out.data[i * 4 + c] = blurred[i];
    }
    return out;
}

}  // namespace assetgen
