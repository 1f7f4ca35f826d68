// Floating-point pictures and the per-pixel evaluation loop shared by all
// procedural renderers.
#pragma once

#include <vector>

#include "tools/assetgen/vec.h"

namespace assetgen {

// Display-referred RGBA in [0, 1], rows top to bottom (the PNG row order).
struct FloatImage {
    int width = 0;
    int height = 0;
    std::vector<float> data;  // 4 floats per pixel

    FloatImage() = default;
    FloatImage(int w, int h) : width(w), height(h), data(static_cast<size_t>(w) * h * 4, 0.0f) {}

    float* at(int x, int y) { return &data[(static_cast<size_t>(y) * width + x) * 4]; }
    const float* at(int x, int y) const { return &data[(static_cast<size_t>(y) * width + x) * 4]; }
    Vec3 rgb(int x, int y) const
    {
        const float* p = at(x, y);
        return {p[0], p[1], p[2]};
    }
    float alpha(int x, int y) const { return at(x, y)[3]; }
    void set(int x, int y, Vec3 c, float a = 1.0f)
    {
        float* p = at(x, y);
        p[0] = c.x;
        p[1] = c.y;
        p[2] = c.z;
        p[3] = a;
    }
};

// A shaded sample: colour and coverage.
struct Sample {
    Vec3 colour;
    float alpha = 1.0f;
};

// Calls shade(x, y) with pixel-space coordinates (x to the right, y downwards,
// pixel centres at .5) on an n × n grid inside each pixel and stores the mean.
template <class Shade>
FloatImage renderImage(int width, int height, int samplesPerAxis, Shade shade)
{
    FloatImage image(width, height);
    const float step = 1.0f / samplesPerAxis;
    const float weight = step * step;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Vec3 sum;
            float alpha = 0;
            for (int j = 0; j < samplesPerAxis; ++j) {
                for (int i = 0; i < samplesPerAxis; ++i) {
                    const Sample s = shade(x + (i + 0.5f) * step, y + (j + 0.5f) * step);
                    sum += s.colour * s.alpha;
                    alpha += s.alpha;
                }
            }
            // Colour is averaged with coverage weights so soft edges do not darken.
            const Vec3 colour = alpha > 0 ? sum / alpha : Vec3{};
            image.set(x, y, colour, alpha * weight);
        }
    }
    return image;
}

// Near-Gaussian blur (three box passes); `wrap` treats the picture as a tile,
// otherwise edges are extended.
std::vector<float> blurChannel(const std::vector<float>& values, int width, int height, float sigma, bool wrap = false);
FloatImage gaussianBlur(const FloatImage& image, float sigma, bool wrap = false);

}  // namespace assetgen
