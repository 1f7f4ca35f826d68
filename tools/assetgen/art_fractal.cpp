// Fractals coloured through the demo's palette ramp: escape-time sets with
// smooth iteration counts and orbit traps, Newton's basins, and a strange
// attractor drawn by its orbit's density.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/art.h"
#include "tools/assetgen/look.h"
#include "tools/assetgen/vec.h"

namespace assetgen {
namespace {

// Complex-plane window: centre and the width the picture spans.
struct View {
    double cx, cy, span;
    double re(float x, int width) const { return cx + (x / width - 0.5) * span; }
    double im(float y, int width, int height) const { return cy - (y - 0.5 * height) / width * span; }
};

// Smooth escape count of z² + c (or the burning ship's |re|, |im| fold),
// and the orbit's closest approach to a circle trap (radius 0: a point).
struct Escape {
    double smooth = -1;  // < 0: inside
    double trap = 1e9;
};

Escape escape(double zr, double zi, double cr, double ci, int limit, bool ship, double trapRadius = 0)
{
    Escape e;
    for (int i = 0; i < limit; ++i) {
        if (ship) {
            zr = std::fabs(zr);
            zi = std::fabs(zi);
        }
        const double r2 = zr * zr, i2 = zi * zi;
        if (r2 + i2 > 1e6) {
            e.smooth = i + 1 - std::log2(std::log2(r2 + i2) * 0.5);
            return e;
        }
        zi = 2 * zr * zi + ci;
        zr = r2 - i2 + cr;
        e.trap = std::min(e.trap, std::fabs(std::hypot(zr, zi) - trapRadius));
    }
    return e;
}

Vec3 escapeColour(const Escape& e, double cycle, float insideGlow)
{
    if (e.smooth < 0)
        return look::kNight * 0.5f + look::kGold * (insideGlow * std::exp(-static_cast<float>(e.trap) * 8.0f));
    const float t = static_cast<float>(0.5 + 0.5 * std::sin(std::log(e.smooth + 1.0) * cycle));
    const float bright = static_cast<float>(std::min(1.0, e.smooth / 40.0));
    return look::ramp(0.1f + 0.85f * t) * (0.2f + 1.4f * bright);
}

FloatImage finish(FloatImage image, float exposure)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.set(
                x, y,
                look::filmic(image.rgb(x, y) * look::vignette((x + 0.5f) / image.width, (y + 0.5f) / image.height),
                             exposure));
    return image;
}

}  // namespace

FloatImage renderMandelbrotSpiral(int width, int height)
{
    // A double spiral in the seahorse valley, bands cycling through the ramp.
    const View v{-0.743643887037, 0.131825904205, 0.0032};
    return finish(renderImage(width, height, 2,
                              [&](float x, float y) {
                                  const Escape e = escape(0, 0, v.re(x, width), v.im(y, width, height), 1500, false);
                                  return Sample{escapeColour(e, 2.6, 0.0f), 1.0f};
                              }),
                  1.0f);
}

FloatImage renderJuliaFiligree(int width, int height)
{
    // A Julia set of spirals: its inside laced with gold filaments where the
    // orbits graze a circle, its outside glowing violet towards the edge.
    return finish(renderImage(width, height, 2,
                              [&](float x, float y) {
                                  const View v{0.0, 0.0, 3.2};
                                  const Escape e =
                                      escape(v.re(x, width), v.im(y, width, height), -0.7269, 0.1889, 400, false, 0.55);
                                  const float lace = std::exp(-static_cast<float>(e.trap) * 30.0f);
                                  if (e.smooth < 0)
                                      return Sample{look::kIndigo * 0.25f + look::kTeal * (0.25f * lace) +
                                                        look::kGold * (1.4f * lace * lace),
                                                    1.0f};
                                  const float edge = clamp01(static_cast<float>(e.smooth) / 80.0f);
                                  return Sample{look::ramp(0.05f + 0.6f * edge) * (0.3f + 1.2f * edge * edge), 1.0f};
                              }),
                  1.0f);
}

FloatImage renderBurningShip(int width, int height)
{
    // The burning ship's armada: masts and hulls rising out of ember light.
    return finish(renderImage(width, height, 2,
                              [&](float x, float y) {
                                  const View v{-1.762, 0.033, 0.12};
                                  // Imaginary axis flipped so the ships stand upright.
                                  const Escape e = escape(0, 0, v.re(x, width), -v.im(y, width, height), 250, true);
                                  if (e.smooth < 0)
                                      return Sample{look::kNight * 0.2f, 1.0f};
                                  const float t = static_cast<float>(e.smooth);
                                  const Vec3 c = look::ramp(clamp01(0.9f - 0.55f * std::log10(t))) *
                                                 (1.8f * std::pow(clamp01(8.0f / t), 0.6f));
                                  return Sample{c, 1.0f};
                              }),
                  1.0f);
}

FloatImage renderNewton(int width, int height)
{
    // Newton's method on z³ = 1: three basins in rose, teal and gold, their
    // braided borders bright where the iteration hesitates longest.
    const Vec3 rootColour[3] = {look::kRose, look::kTeal, look::kGold};
    return finish(
        renderImage(width, height, 2,
                    [&](float x, float y) {
                        const View v{-0.35, 0.0, 2.2};
                        double zr = v.re(x, width), zi = v.im(y, width, height);
                        int steps = 0;
                        int root = 0;
                        double last = 1;
                        for (; steps < 60; ++steps) {
                            // z − (z³ − 1) / (3 z²)
                            const double r2 = zr * zr - zi * zi, i2 = 2 * zr * zi;              // z²
                            const double r3 = r2 * zr - i2 * zi - 1.0, i3 = r2 * zi + i2 * zr;  // z³ − 1
                            const double dr = 3 * r2, di = 3 * i2;
                            const double den = dr * dr + di * di + 1e-30;
                            zr -= (r3 * dr + i3 * di) / den;
                            zi -= (i3 * dr - r3 * di) / den;
                            const double d0 = std::hypot(zr - 1, zi), d1 = std::hypot(zr + 0.5, zi - 0.8660254),
                                         d2 = std::hypot(zr + 0.5, zi + 0.8660254);
                            last = std::min({d0, d1, d2});
                            if (last < 1e-4) {
                                root = d0 == last ? 0 : (d1 == last ? 1 : 2);
                                break;
                            }
                        }
                        // Fractional step count from the last distance, for smooth bands.
                        const float smooth =
                            static_cast<float>(steps) -
                            static_cast<float>(std::log2(std::max(1e-12, -std::log(last + 1e-12) / std::log(1e4))));
                        const float border = clamp01(smooth / 14.0f);
                        Vec3 c =
                            rootColour[root] * (0.15f + 0.5f * border) + look::kCream * (1.2f * std::pow(border, 3.0f));
                        return Sample{c, 1.0f};
                    }),
        1.0f);
}

FloatImage renderAttractor(int width, int height)
{
    // A Peter de Jong attractor: one orbit of millions of points whose hit
    // density, on a log scale, draws silk-like veils; each pixel is tinted by
    // how far the orbit jumps there.
    const int W = width * 2, H = height * 2;
    std::vector<float> hits(static_cast<size_t>(W) * H, 0.0f), jump(hits.size(), 0.0f);
    const double a = 1.4, b = -2.3, c = 2.4, d = -2.1;
    double x = 0.1, y = 0.1;
    for (int i = 0; i < 10000000; ++i) {
        const double nx = std::sin(a * y) - std::cos(b * x), ny = std::sin(c * x) - std::cos(d * y);
        const float step = static_cast<float>(std::hypot(nx - x, ny - y));
        x = nx;
        y = ny;
        // The attractor spans about [-2, 2] × [-2, 2]; fit its height to the picture.
        const int px = static_cast<int>(W * 0.5 + x * H * 0.235), py = static_cast<int>(H * 0.5 - y * H * 0.235);
        if (i < 20 || px < 0 || py < 0 || px >= W || py >= H)
            continue;
        const size_t k = static_cast<size_t>(py) * W + px;
        hits[k] += 1.0f;
        jump[k] += step;
    }
    float peak = 0;
    for (float h : hits)
        peak = std::max(peak, h);
    const float logPeak = std::log1p(peak);
    FloatImage out(width, height);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            Vec3 sum;
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    const size_t k = static_cast<size_t>(py * 2 + j) * W + px * 2 + i;
                    const float density = std::log1p(hits[k]) / logPeak;
                    const float t = hits[k] > 0 ? clamp01(jump[k] / hits[k] / 3.0f) : 0.0f;
                    sum += look::ramp(0.3f + 0.65f * t) * (2.6f * std::pow(density, 1.3f));
                }
            out.set(px, py, sum * 0.25f + look::kNight * 0.5f);
        }
    return finish(out, 1.0f);
}

}  // namespace assetgen
