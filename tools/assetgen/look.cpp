/*
 * Supplies the colours, sky light and finishing curve for the pictures. Palette entries are
 * written as sRGB hex but converted to linear light at once, so ramp, duskSky and duskHaze can add
 * and scale them as light. filmic comes last for a pixel's light, because its result is
 * display-encoded and no longer adds up correctly.
 */
#include "tools/assetgen/look.h"

#include <array>
#include <cmath>

namespace assetgen::look {
namespace {

float toLinear(float c)
{
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float toSrgb(float c)
{
    return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

Vec3 srgbToLinear(Vec3 c)
{
    return {toLinear(c.x), toLinear(c.y), toLinear(c.z)};
}

Vec3 hex(unsigned rgb)
{
    return srgbToLinear({((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f});
}

float aces(float x)
{
    return clamp01(x * (2.51f * x + 0.03f) / (x * (2.43f * x + 0.59f) + 0.14f));
}

}  // namespace

const Vec3 kNight = hex(0x070b1e);
const Vec3 kIndigo = hex(0x1b1f4f);
const Vec3 kViolet = hex(0x4b2c6b);
const Vec3 kRose = hex(0xa3476f);
const Vec3 kCoral = hex(0xe07a5f);
const Vec3 kAmber = hex(0xf2a65a);
const Vec3 kGold = hex(0xffd28a);
const Vec3 kCream = hex(0xfff3dc);
const Vec3 kTeal = hex(0x2a7f8c);

// The eight keys leave seven equal steps: t = 0.5 gives s = 3.5, halfway from rose to coral. At t
// = 1 the index is held at 6 with f = 1, which yields cream without reading past the end. The keys
// are copied from the globals on the first call, so call it only after static initialisation.
Vec3 ramp(float t)
{
    static const std::array<Vec3, 8> keys = {kNight, kIndigo, kViolet, kRose, kCoral, kAmber, kGold, kCream};
    const float s = clamp01(t) * (keys.size() - 1);
    const int i = std::min(static_cast<int>(s), static_cast<int>(keys.size()) - 2);
    const float f = s - i;
    return mix(keys[i], keys[i + 1], f * f * (3.0f - 2.0f * f));
}

Vec3 sunDirection()
{
    return normalize(Vec3{-0.62f, 0.22f, -0.75f});
}

Vec3 duskSky(Vec3 dir, Vec3 sun, float sunDisc)
{
    // Directions below the horizon count as level, so the glow does not grow without limit beneath
    // it.
    const float up = std::max(dir.y, 0.0f);
    const float toward = std::max(dot(dir, sun), 0.0f);
    // Deep indigo overhead, violet and rose towards the horizon, a warm
    // coral band right above it.
    const Vec3 zenith = kIndigo * 0.55f + kNight * 0.25f;
    const Vec3 horizon = mix(kViolet, kRose, 0.45f) * 0.75f;
    Vec3 sky = mix(zenith, horizon, std::exp(-up * 3.5f));
    sky += kCoral * (0.22f * std::exp(-up * 14.0f));
    // Scattering around the sun: amber halo, gold core, the disc itself.
    const float low = 0.35f + 0.65f * std::exp(-up * 4.0f);
    sky += kAmber * ((0.9f * std::pow(toward, 12.0f) + 0.15f * toward * toward * toward) * low);
    sky += kGold * (0.9f * std::pow(toward, 60.0f));
    // Both directions must be unit length, as these limits are cosines: full brightness within
    // about 0.9° of the sun, fading out by 1.3°.
    sky += kCream * (sunDisc * 30.0f * smoothstep(0.99975f, 0.99988f, toward));
    return sky;
}

Vec3 duskHaze(Vec3 dir, Vec3 sun)
{
    // Height is dropped from both directions, so the haze depends only on the bearing relative to
    // the sun.
    const Vec3 level = normalize(Vec3{dir.x, 0.0f, dir.z});
    const float toward = std::max(dot(level, normalize(Vec3{sun.x, 0.0f, sun.z})), 0.0f);
    const Vec3 horizon = mix(kViolet, kRose, 0.45f) * 0.6f + kCoral * 0.12f;
    return horizon + kAmber * (0.45f * std::pow(toward, 8.0f));
}

Vec3 filmic(Vec3 linear, float exposure)
{
    const Vec3 e = maxv(linear * exposure, 0.0f);
    return {toSrgb(aces(e.x)), toSrgb(aces(e.y)), toSrgb(aces(e.z))};
}

// Works on squared distance from the centre: no darkening within 0.22, and the full strength at
// the corners, where d = 0.5.
float vignette(float u, float v, float strength)
{
    const float d = (u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f);
    return 1.0f - strength * smoothstep(0.05f, 0.5f, d);
}

}  // namespace assetgen::look
