// Abstract forms: domain-warped ink, marbled bands, crystal glass and flow
// lines, all in the demo's palette.
#include <cmath>
#include <vector>

#include "tools/assetgen/art.h"
#include "tools/assetgen/look.h"
#include "tools/assetgen/noise.h"

namespace assetgen {
namespace {

// Twice domain-warped noise (warp of a warp): flowing, ink-like structure.
// Periodic on the given lattice so tiles stay seamless.
struct Ink {
    float value;  // final field, about [0, 1]
    Vec2 warp;    // the inner warp, for colouring
};

Ink warpedInk(Vec2 p, uint32_t seed, Period period)
{
    const Vec2 a{fbm(p, 5, seed, period), fbm(p + Vec2{5.2f, 1.3f}, 5, seed + 1, period)};
    const Vec2 b{fbm(p + a * 2.0f + Vec2{1.7f, 9.2f}, 5, seed + 2, period),
                 fbm(p + a * 2.0f + Vec2{8.3f, 2.8f}, 5, seed + 3, period)};
    return {clamp01(0.5f + 0.7f * fbm(p + b * 2.0f, 6, seed + 4, period)), a};
}

Vec3 inkColour(const Ink& ink)
{
    Vec3 c = look::ramp(0.08f + 0.85f * ink.value * ink.value);
    c = mix(c, look::kTeal * 0.9f, clamp01(0.5f + ink.warp.x) * 0.4f * (1.0f - ink.value));
    c = mix(c, look::kRose * 1.2f, smoothstep(0.2f, 0.6f, ink.warp.y) * 0.3f);
    return c * (0.3f + 1.3f * ink.value);
}

}  // namespace

FloatImage renderInkColumn(int width, int height)
{
    // Rising ink in magenta, teal and gold; periodic on a 7 × 4 lattice so
    // the picture repeats seamlessly as it scrolls upwards (and sideways).
    return renderImage(width, height, 1, [&](float x, float y) {
        const Vec2 p{x / width * 7.0f, y / height * 4.0f};
        const Vec3 c = inkColour(warpedInk(p, 0x5101u, {7, 4}));
        return Sample{look::filmic(c, 1.1f), 1.0f};
    });
}

FloatImage renderMarble(int width, int height)
{
    // Marbled stone: broad bands through the palette carried along by warped
    // noise, crossed by thin gold veins.
    return renderImage(width, height, 2, [&](float x, float y) {
        const Vec2 p{x / height * 2.0f, y / height * 2.0f};
        const Vec2 w{fbm(p, 6, 0x5201u), fbm(p + Vec2{3.3f, 4.4f}, 6, 0x5202u)};
        const float v = 0.8f * p.x + 0.6f * p.y + 1.1f * w.x + 0.5f * w.y;
        const float tone = 0.5f + 0.5f * std::sin(v * 4.0f + 1.5f * fbm(p * 3.0f, 4, 0x5203u));
        const float vein = std::pow(1.0f - std::fabs(std::sin(v * 11.0f + 3.0f * w.y)), 40.0f);
        const float fine = std::pow(1.0f - std::fabs(std::sin(v * 29.0f + 6.0f * w.x)), 60.0f);
        Vec3 c = look::ramp(0.12f + 0.6f * tone * tone) * (0.5f + 0.8f * tone);
        c += look::kGold * (1.6f * vein) + look::kCream * (0.5f * fine);
        return Sample{look::filmic(c * look::vignette(x / width, y / height)), 1.0f};
    });
}

FloatImage renderCrystalGlass(int width, int height)
{
    // Stained glass of Voronoi cells in the palette, lit from the upper
    // left; the panes are translucent (alpha 0.8) so the tunnel glows
    // through them, the leading is opaque.
    return renderImage(width, height, 2, [&](float x, float y) {
        const Vec2 p{x / height * 6.0f, y / height * 6.0f};
        const Vec2 q = p + Vec2{0.3f * fbm(p * 0.5f, 3, 0x5301u), 0.3f * fbm(p * 0.5f, 3, 0x5302u)};
        const CellDistances c = cellular(q, 0x5303u);
        const float edge = c.second - c.nearest;
        const float lead = 1.0f - smoothstep(0.04f, 0.07f, edge);
        const float hue = (c.cellHash & 1023u) / 1023.0f;
        const float light = 0.6f + 0.4f * clamp01(1.0f - (x / width * 0.7f + y / height * 0.5f));
        Vec3 pane = look::ramp(0.25f + 0.7f * hue) * (light * (0.7f + 0.6f * smoothstep(0.0f, 0.4f, edge)));
        if ((c.cellHash >> 10) % 5u == 0)
            pane = look::kTeal * (1.3f * light);
        const Vec3 colour = mix(pane, look::kNight * 0.3f, lead);
        return Sample{look::filmic(colour), mix(0.8f, 1.0f, lead)};
    });
}

FloatImage renderFlowLines(int width, int height)
{
    // Streamlines of a curl-like noise flow drawn as glowing threads on
    // transparency, so the panel shows only the threads over the tunnel.
    const int W = width, H = height;
    std::vector<float> light(static_cast<size_t>(W) * H * 3, 0.0f);
    auto field = [](Vec2 p) {
        const float e = 0.01f;
        const float n0 = fbm(p, 4, 0x5401u);
        const float nx = fbm(p + Vec2{e, 0}, 4, 0x5401u), ny = fbm(p + Vec2{0, e}, 4, 0x5401u);
        return Vec2{(ny - n0) / e, -(nx - n0) / e};  // perpendicular to the gradient: swirling flow
    };
    for (int line = 0; line < 1400; ++line) {
        Vec2 p{hash01(line, 0, 0x5402u) * W, hash01(line, 1, 0x5402u) * H};
        const Vec3 colour = look::ramp(0.35f + 0.6f * hash01(line, 2, 0x5402u));
        for (int step = 0; step < 260; ++step) {
            const Vec2 v = field(p * (2.2f / H));
            const float speed = length(v);
            if (speed < 1e-4f)
                break;
            p = p + v * (1.2f / speed);
            const int px = static_cast<int>(p.x), py = static_cast<int>(p.y);
            if (px < 0 || py < 0 || px >= W || py >= H)
                break;
            const float fade = std::sin(3.14159f * step / 260.0f);
            float* l = &light[(static_cast<size_t>(py) * W + px) * 3];
            l[0] += colour.x * 0.35f * fade;
            l[1] += colour.y * 0.35f * fade;
            l[2] += colour.z * 0.35f * fade;
        }
    }
    FloatImage image(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float* l = &light[(static_cast<size_t>(y) * W + x) * 3];
            const Vec3 c{l[0], l[1], l[2]};
            const float energy = std::max({c.x, c.y, c.z});
            image.set(x, y, c, clamp01(energy * 2.0f));
        }
    // Soft glow around the threads, then display values with straight alpha.
    const FloatImage glow = gaussianBlur(image, 2.5f);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Vec3 c = image.rgb(x, y) + glow.rgb(x, y) * 1.5f;
            const float a = clamp01(std::max(image.alpha(x, y), glow.alpha(x, y) * 1.2f));
            const Vec3 display = look::filmic(c * 2.0f);
            image.set(x, y, a > 0 ? display : Vec3{}, a);
        }
    return image;
}

}  // namespace assetgen
