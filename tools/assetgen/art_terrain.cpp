// Landscapes under the dusk sky. The camera is level (the horizon is placed
// with a lens shift instead of a tilt), so every picture column looks along
// one compass direction: each column is marched once outwards through the
// height field, filling rows bottom to top as the terrain rises on screen
// (the "voxel space" idea with exact per-row hit distances). Shading then
// runs per sample with normals, soft shadows, materials and aerial haze.
#include <cmath>
#include <functional>
#include <vector>

#include "tools/assetgen/art.h"
#include "tools/assetgen/art_common.h"
#include "tools/assetgen/look.h"

namespace assetgen {
namespace {

struct Landscape {
    uint32_t seed = 1;
    // Height at a ground point; `detail` is the number of noise octaves worth
    // resolving there (fractional: the last octave fades in).
    std::function<float(Vec2 p, float detail)> height;
    float firstWavelength = 200;  // of the largest octave, for the level of detail
    float maxDetail = 10;
    Vec3 camera{0, 10, 0};  // y: height above the ground or water below it
    float yaw = 0;          // compass direction of view, radians (0 looks down −z)
    float fovDegrees = 60;  // horizontal
    float horizon = 0.45f;  // horizon row as a fraction of the height
    float maxDistance = 3000;
    float waterLevel = -1e9f;
    float haze = 0.0015f;  // aerial perspective density
    float mist = 0.0f;     // extra haze in the valleys: density × (1 + mist) at mistLevel
    float mistLevel = 0.0f;
    float mistHeight = 10.0f;
    float exposure = 1.0f;
    Vec3 hazeTint{1, 1, 1};  // multiplies the haze colour (cooler for blue hour)
    Vec3 sun = look::sunDirection();
    std::function<Vec3(Vec3 dir)> sky;
    // Surface albedo from position, normal and the height above the water.
    std::function<Vec3(Vec3 p, Vec3 n)> material;
};

float pixelAngle(const Landscape& s, int width)
{
    return s.fovDegrees * 3.14159265f / 180.0f / width;
}

float detailAt(const Landscape& s, float distance, float footprintAngle)
{
    // Octaves whose wavelength stays above two footprints.
    const float footprint = std::max(distance * footprintAngle, 1e-3f);
    const float octaves = std::log2(s.firstWavelength / (2.0f * footprint));
    return std::min(s.maxDetail, std::max(1.0f, octaves));
}

// Sun visibility from p, soft-edged, marching the low-detail height field.
float softShadow(const Landscape& s, Vec3 p)
{
    float light = 1.0f, t = 0.5f;
    for (int i = 0; i < 12 && t < 600.0f; ++i) {
        const Vec3 q = p + s.sun * t;
        const float h = std::max(s.height({q.x, q.z}, 4.0f), s.waterLevel);
        light = std::min(light, 6.0f * (q.y - h) / t);
        if (light < 0.0f)
            return 0.0f;
        t *= 1.7f;
    }
    return smoothstep(0.0f, 1.0f, light);
}

Vec3 withHaze(const Landscape& s, Vec3 colour, Vec3 p, Vec3 dir, float distance)
{
    const float valley = s.mist * std::exp(-std::max(0.0f, p.y - s.mistLevel) / s.mistHeight);
    const float fog = 1.0f - std::exp(-distance * s.haze * (1.0f + valley));
    return mix(colour, look::duskHaze(dir, s.sun) * s.hazeTint, fog);
}

Vec3 shadeLand(const Landscape& s, Vec3 p, Vec3 dir, float distance, float footprintAngle)
{
    const float detail = detailAt(s, distance, footprintAngle);
    const float eps = std::max(0.02f, distance * footprintAngle);
    const float h0 = s.height({p.x, p.z}, detail);
    const float hx = s.height({p.x + eps, p.z}, detail);
    const float hz = s.height({p.x, p.z + eps}, detail);
    const Vec3 n = normalize(Vec3{h0 - hx, eps, h0 - hz});
    const Vec3 albedo = s.material(p, n);
    const float diffuse = std::max(0.0f, dot(n, s.sun)) * softShadow(s, p + n * 0.05f);
    const Vec3 skyLight = mix(look::kIndigo * 1.4f, look::kViolet * 1.6f, 0.5f + 0.5f * n.y) * (0.55f + 0.45f * n.y);
    const Vec3 bounce = look::kRose * (0.12f * std::max(0.0f, -n.y * 0.5f + 0.5f));
    const Vec3 lit = albedo * (look::kGold * (2.4f * diffuse) + look::kAmber * (0.25f * diffuse) + skyLight + bounce);
    return withHaze(s, lit, p, dir, distance);
}

// Distance along dir to the land (coarse detail) or a negative value.
float traceLand(const Landscape& s, Vec3 origin, Vec3 dir)
{
    float t = 0.2f, prevT = 0.0f, prevGap = 1.0f;
    for (int i = 0; i < 48 && t < s.maxDistance; ++i) {
        const Vec3 p = origin + dir * t;
        const float gap = p.y - s.height({p.x, p.z}, 3.0f);
        if (gap < 0)
            return prevT + (t - prevT) * prevGap / (prevGap - gap);
        prevT = t;
        prevGap = gap;
        t += std::max(0.8f * gap, 0.03f * t);
    }
    return -1.0f;
}

Vec3 shadeWater(const Landscape& s, Vec3 p, Vec3 dir, float distance, float footprintAngle)
{
    // Rippled mirror: reflected land where the reflected ray meets it, sky
    // elsewhere, brighter at grazing angles.
    const Vec2 w{p.x * 0.25f, p.z * 0.7f};
    const float ripple = 0.015f * std::exp(-distance * 0.002f);
    const Vec3 n =
        normalize(Vec3{ripple * gradientNoise(w, s.seed + 7), 1.0f, ripple * gradientNoise(w * 1.7f, s.seed + 8)});
    Vec3 r = dir - n * (2.0f * dot(dir, n));
    r.y = std::fabs(r.y);
    const float fresnel = 0.04f + 0.96f * std::pow(1.0f - std::max(0.0f, -dot(dir, n)), 5.0f);
    const float hit = traceLand(s, p + Vec3{0, 0.01f, 0}, r);
    // The ripples blur the mirror image, so it is shaded with coarser detail.
    const Vec3 mirrored = hit > 0 ? shadeLand(s, p + r * hit, r, distance + hit, 4.0f * footprintAngle) : s.sky(r);
    const Vec3 colour = mirrored * (0.25f + 0.75f * fresnel) + look::kTeal * 0.015f;
    return withHaze(s, colour, p, dir, distance);
}

FloatImage renderLandscape(Landscape s, int width, int height, int samples)
{
    s.camera.y += std::max(s.height({s.camera.x, s.camera.z}, s.maxDetail), s.waterLevel);
    const int W = width * samples, H = height * samples;
    const float zoom = 1.0f / std::tan(s.fovDegrees * 3.14159265f / 360.0f);
    const Vec3 forward{-std::sin(s.yaw), 0, -std::cos(s.yaw)};
    const Vec3 right{std::cos(s.yaw), 0, -std::sin(s.yaw)};
    const float horizonRow = s.horizon * H;
    const float footprint = pixelAngle(s, W);
    std::vector<float> depth(static_cast<size_t>(W) * H, -1.0f);

    for (int cx = 0; cx < W; ++cx) {
        const float sx = 2.0f * (cx + 0.5f) / W - 1.0f;
        const Vec3 d = forward * zoom + right * sx;  // horizontal part of every ray in this column
        const float k = length(d);
        const Vec2 u{d.x / k, d.z / k};
        // Ray of pixel row y rises (horizonRow − y)/(W/2) per unit of d, i.e. per k of ground distance.
        auto slope = [&](float row) { return (horizonRow - row) / (0.5f * W) / k; };
        int top = H;  // rows >= top are filled
        float prevR = 0.5f, prevH = 0;
        bool first = true;
        for (float r = 0.5f; r < s.maxDistance && top > 0; r *= 1.005f) {
            const float hTerrain = std::max(
                s.height({s.camera.x + u.x * r, s.camera.z + u.y * r}, detailAt(s, r, footprint)), s.waterLevel);
            const float row = horizonRow - (hTerrain - s.camera.y) / r * k * 0.5f * W;
            if (!first) {
                while (top > 0 && (top - 1) + 0.5f > row) {
                    const int y = top - 1;
                    const float sl = slope(y + 0.5f);
                    // Ray height minus terrain at both ends; linear root.
                    const float g0 = s.camera.y + sl * prevR - prevH, g1 = s.camera.y + sl * r - hTerrain;
                    const float t = g0 > 0 && g0 != g1 ? clamp01(g0 / (g0 - g1)) : 0.0f;
                    depth[static_cast<size_t>(y) * W + cx] = prevR + (r - prevR) * t;
                    --top;
                }
            }
            first = false;
            prevR = r;
            prevH = hTerrain;
        }
    }

    // Shades the sub-sample (px, py) of the supersampled grid.
    auto shade = [&](float px, float py, float r) {
        const float sx = 2.0f * px / W - 1.0f;
        const float sy = (horizonRow - py) / (0.5f * W);
        const Vec3 ray = forward * zoom + right * sx + Vec3{0, sy, 0};
        const Vec3 dir = normalize(ray);
        if (r < 0)
            return s.sky(dir);
        const float k = length(Vec3{ray.x, 0, ray.z});
        const Vec3 p = s.camera + ray * (r / k);
        const float distance = length(ray * (r / k));
        if (s.height({p.x, p.z}, 4.0f) < s.waterLevel)
            return shadeWater(s, {p.x, s.waterLevel, p.z}, dir, distance, footprint);
        return shadeLand(s, p, dir, distance, footprint);
    };
    FloatImage out(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Sub-samples only matter on silhouettes: where all depths agree,
            // one shade at the mean depth stands for the whole pixel.
            float lo = 1e30f, hi = -1e30f, mean = 0;
            for (int j = 0; j < samples; ++j)
                for (int i = 0; i < samples; ++i) {
                    const float r = depth[static_cast<size_t>(y * samples + j) * W + x * samples + i];
                    lo = std::min(lo, r);
                    hi = std::max(hi, r);
                    mean += r;
                }
            mean /= samples * samples;
            Vec3 c;
            if ((lo < 0) == (hi < 0) && hi - lo <= 0.02f * std::max(lo, 1.0f)) {
                c = shade((x + 0.5f) * samples, (y + 0.5f) * samples, lo < 0 ? -1.0f : mean);
            } else {
                for (int j = 0; j < samples; ++j)
                    for (int i = 0; i < samples; ++i) {
                        const int px = x * samples + i, py = y * samples + j;
                        c += shade(px + 0.5f, py + 0.5f, depth[static_cast<size_t>(py) * W + px]);
                    }
                c = c / static_cast<float>(samples * samples);
            }
            out.set(x, y, look::filmic(c * look::vignette((x + 0.5f) / width, (y + 0.5f) / height), s.exposure));
        }
    }
    return out;
}

// Octave sum whose last octave fades in with the fractional detail; the
// amplitudes halve per octave and add up to at most 1.
template <class Octave>
float lodSum(Vec2 p, float detail, Octave octave)
{
    float sum = 0, amplitude = 0.5f;
    const int whole = static_cast<int>(detail);
    for (int i = 0; i <= whole; ++i) {
        const float weight = i < whole ? 1.0f : detail - whole;
        if (weight <= 0)
            break;
        sum += weight * amplitude * octave(p, i);
        amplitude *= 0.5f;
        p = p * 2.0f;
    }
    return sum;
}

Vec3 rockAndSnow(Vec3 p, Vec3 n, float snowLine, uint32_t seed)
{
    const float grain = 0.5f + 0.5f * gradientNoise(Vec2{p.x * 0.3f, p.z * 0.3f}, seed);
    const float strata = 0.5f + 0.5f * std::sin(p.y * 0.35f + 3.0f * grain);
    const Vec3 rock = mix(Vec3{0.075f, 0.06f, 0.07f}, Vec3{0.16f, 0.115f, 0.1f}, 0.6f * grain + 0.4f * strata);
    const float snow =
        smoothstep(0.55f, 0.75f, n.y) * smoothstep(snowLine - 6.0f, snowLine + 6.0f, p.y + 10.0f * grain);
    return mix(rock, Vec3{0.8f, 0.78f, 0.82f}, snow);
}

// Sharp crests: squared inverted noise per octave.
float ridgeOctave(Vec2 x, uint32_t seed)
{
    const float n = 1.0f - std::fabs(gradientNoise(x, seed));
    return n * n;
}

}  // namespace

FloatImage renderDuskRange(int width, int height)
{
    // A snow-capped range beyond a still lake, the low sun to the left
    // raking across the ridges, mist pooling in the valleys.
    const uint32_t seed = 0x2001;
    Landscape s;
    s.firstWavelength = 700;
    s.height = [](Vec2 p, float detail) {
        const float ridges =
            lodSum(p * (1.0f / 700.0f), detail, [](Vec2 x, int i) { return ridgeOctave(x, seed + 17u * i); });
        const float distance = length(p);
        const float shore = smoothstep(250.0f, 700.0f, distance), range = smoothstep(500.0f, 1500.0f, distance);
        return -15.0f + 45.0f * ridges * shore + 380.0f * ridges * ridges * range;
    };
    s.camera = {0, 6, 0};
    s.yaw = 0.2f;
    s.horizon = 0.56f;
    s.waterLevel = 0.0f;
    s.haze = 0.0004f;
    s.mist = 4.0f;
    s.mistLevel = 10.0f;
    s.mistHeight = 30.0f;
    s.sun = normalize(Vec3{-0.55f, 0.12f, -0.83f});
    const Vec3 sun = s.sun;
    s.sky = [sun](Vec3 d) { return look::duskSky(d, sun); };
    s.material = [](Vec3 p, Vec3 n) { return rockAndSnow(p, n, 130.0f, seed); };
    return renderLandscape(s, width, height, 2);
}

FloatImage renderSunPeaks(int width, int height)
{
    // Looking into the setting sun over layered ridges: dark silhouettes
    // fading into warm haze, the sun at the middle of the picture where
    // the scene's light rays converge.
    const uint32_t seed = 0x2002;
    Landscape s;
    s.firstWavelength = 900;
    s.height = [](Vec2 p, float detail) {
        const float ridges =
            lodSum(p * (1.0f / 900.0f), detail, [](Vec2 x, int i) { return ridgeOctave(x, seed + 17u * i); });
        const float range = smoothstep(200.0f, 1500.0f, length(p));
        return 30.0f * ridges + 190.0f * ridges * ridges * ridges * range - 10.0f;
    };
    s.camera = {0, 45, 0};
    s.horizon = 0.6f;
    s.haze = 0.0005f;
    s.mist = 1.5f;
    s.mistLevel = 10.0f;
    s.mistHeight = 35.0f;
    // At the centre row: 0.1 of the height above the horizon.
    const float zoom = 1.0f / std::tan(30.0f * 3.14159265f / 180.0f);
    s.sun = normalize(Vec3{0.0f, 0.1f * height / (0.5f * width) / zoom, -1.0f});
    const Vec3 sun = s.sun;
    s.sky = [sun](Vec3 d) { return look::duskSky(d, sun, 1.5f); };
    s.material = [](Vec3 p, Vec3 n) { return rockAndSnow(p, n, 170.0f, seed); };
    return renderLandscape(s, width, height, 2);
}

FloatImage renderDunes(int width, int height)
{
    // Crescent dunes under a side light that draws long shadows, two pale
    // moons in the violet sky.
    const uint32_t seed = 0x2003;
    Landscape s;
    s.firstWavelength = 40;
    s.maxDetail = 5;
    s.height = [](Vec2 p, float detail) {
        const Vec2 q = p + Vec2{30.0f * gradientNoise(p * (1.0f / 250.0f), seed),
                                30.0f * gradientNoise(p * (1.0f / 250.0f), seed + 5)};
        const float u = (0.6f * q.x + 0.8f * q.y) / 38.0f + 0.3f * std::sin(q.x / 60.0f);
        const float f = u - std::floor(u);
        const float crest = f < 0.75f ? f / 0.75f : (1.0f - f) / 0.25f;  // gentle windward side, steep lee
        const float dune = crest * crest * (3.0f - 2.0f * crest);
        const float ripples =
            0.08f * std::sin(q.x * 2.1f + 3.0f * gradientNoise(q * 0.04f, seed + 9)) * clamp01(detail - 3.0f);
        return 9.0f * dune * (0.6f + 0.4f * gradientNoise(p * (1.0f / 300.0f), seed + 3)) +
               18.0f * gradientNoise(p * (1.0f / 700.0f), seed + 4) + ripples;
    };
    s.camera = {0, 7, 0};
    s.horizon = 0.45f;
    s.haze = 0.0008f;
    s.sun = normalize(Vec3{-1.0f, 0.3f, -0.6f});
    const Vec3 sun = s.sun;
    const Vec3 moon1 = normalize(Vec3{0.28f, 0.2f, -1.0f}), moon2 = normalize(Vec3{0.38f, 0.27f, -1.0f});
    s.sky = [sun, moon1, moon2](Vec3 d) {
        Vec3 c = look::duskSky(d, sun);
        // Crescents lit from the sun's side.
        auto moon = [&](Vec3 m, float size) {
            const float disc = smoothstep(1.0f - size * 1.05f, 1.0f - size * 0.95f, dot(d, m));
            const Vec3 off = normalize(d - m * dot(d, m));
            const float lit = smoothstep(-0.2f, 0.5f, dot(off, normalize(sun - m * dot(sun, m))));
            return disc * (0.15f + 0.85f * lit);
        };
        c = mix(c, look::kCream * 1.1f, moon(moon1, 0.0004f));
        c = mix(c, look::kGold * 0.8f, moon(moon2, 0.00012f));
        return c;
    };
    s.material = [](Vec3, Vec3 n) { return mix(Vec3{0.32f, 0.15f, 0.07f}, Vec3{0.46f, 0.26f, 0.12f}, n.y); };
    return renderLandscape(s, width, height, 2);
}

FloatImage renderMesas(int width, int height)
{
    // Terraced mesas over a canyon floor, the sun behind the viewer's left
    // shoulder lighting the cliff faces amber against violet shadows.
    const uint32_t seed = 0x2004;
    Landscape s;
    s.firstWavelength = 500;
    s.height = [](Vec2 p, float detail) {
        const float base = lodSum(p * (1.0f / 500.0f), std::min(detail, 3.0f),
                                  [](Vec2 x, int i) { return gradientNoise(x, seed + 13u * i); });
        const float t = (base + 0.2f) * 7.0f;
        const float tier = std::floor(t) + smoothstep(0.6f, 0.85f, t - std::floor(t));
        const float rough = detail > 3 ? lodSum(p * (1.0f / 60.0f), detail - 3,
                                                [](Vec2 x, int i) { return gradientNoise(x, seed + 31u * i); })
                                       : 0;
        // A winding canyon where the viewer stands, mesas on both sides.
        const float side = std::fabs(p.x - 80.0f * std::sin(p.y / 400.0f));
        const float canyon = smoothstep(70.0f, 80.0f, side + 6.0f * rough);
        return canyon * (30.0f + 22.0f * std::max(tier, 0.0f)) + 1.5f * rough;
    };
    s.camera = {0, 6, 0};
    s.yaw = 0.0f;
    s.horizon = 0.52f;
    s.haze = 0.0007f;
    s.mist = 2.0f;
    s.mistHeight = 20.0f;
    s.sun = normalize(Vec3{-0.8f, 0.22f, 0.3f});
    const Vec3 sun = s.sun;
    s.sky = [sun](Vec3 d) { return look::duskSky(d, sun); };
    s.material = [](Vec3 p, Vec3 n) {
        const float band =
            0.5f + 0.5f * std::sin(p.y * 2.3f + 1.5f * gradientNoise(Vec2{p.x * 0.03f, p.z * 0.03f}, seed));
        const float grain = 0.5f + 0.5f * gradientNoise(Vec2{p.x * 0.4f + p.z * 0.4f, p.y * 3.0f}, seed + 1);
        const Vec3 cliff = mix(Vec3{0.3f, 0.11f, 0.07f}, Vec3{0.42f, 0.19f, 0.1f}, 0.35f * band + 0.65f * grain);
        return mix(cliff, Vec3{0.36f, 0.21f, 0.13f}, smoothstep(0.7f, 0.9f, n.y));
    };
    return renderLandscape(s, width, height, 2);
}

FloatImage renderIslands(int width, int height)
{
    // Steep islands in a calm sea at sunset, the sun's path on the water.
    const uint32_t seed = 0x2005;
    Landscape s;
    s.firstWavelength = 500;
    s.height = [](Vec2 p, float detail) {
        const float body = lodSum(p * (1.0f / 500.0f), std::min(detail, 4.0f),
                                  [](Vec2 x, int i) { return gradientNoise(x, seed + 13u * i); });
        const float ridges = lodSum(p * (1.0f / 150.0f), std::max(detail - 1.0f, 1.0f),
                                    [](Vec2 x, int i) { return ridgeOctave(x, seed + 29u * i); });
        const float island = smoothstep(0.02f, 0.3f, body);
        return 160.0f * island * ridges + 50.0f * body - 14.0f;
    };
    s.camera = {0, 8, 0};
    s.yaw = 2.4f;
    s.horizon = 0.52f;
    s.waterLevel = 0.0f;
    s.haze = 0.0007f;
    s.mist = 2.0f;
    s.mistHeight = 15.0f;
    const Vec3 kBlueHour{0.45f, 0.5f, 0.8f};
    s.hazeTint = kBlueHour;
    // Blue hour: the sun just set behind the islands, first stars overhead.
    s.sun = normalize(Vec3{-std::sin(2.4f) + 0.18f, -0.02f, -std::cos(2.4f)});
    const Vec3 sun = s.sun;
    s.sky = [sun, kBlueHour](Vec3 d) {
        const Vec2 celestial{std::atan2(d.x, -d.z) * 900.0f, std::asin(clamp01(d.y)) * 900.0f};
        const Vec3 cool = look::duskSky(d, sun, 0.0f) * kBlueHour;
        return cool + starField(celestial, 14.0f, 0.3f, 0x2055u) * (0.25f * smoothstep(0.15f, 0.45f, d.y));
    };
    s.material = [](Vec3 p, Vec3 n) {
        const Vec3 rock = rockAndSnow(p, n, 1e9f, seed);
        return mix(rock, Vec3{0.05f, 0.08f, 0.05f}, smoothstep(0.7f, 0.85f, n.y) * smoothstep(60.0f, 10.0f, p.y));
    };
    return renderLandscape(s, width, height, 2);
}

FloatImage renderCloudSea(int width, int height)
{
    // Above a sea of clouds at dusk: billowing tops lit from the sun at the
    // middle of the picture (where the scene's close-up starts), a ringed
    // planet hanging in the violet sky to the right.
    const uint32_t seed = 0x2006;
    Landscape s;
    s.firstWavelength = 300;
    s.maxDetail = 7;
    s.height = [](Vec2 p, float detail) {
        const float billows = lodSum(p * (1.0f / 300.0f), detail, [](Vec2 x, int i) {
            return 1.0f - std::fabs(gradientNoise(x, seed + 11u * i));  // rounded, puffy tops
        });
        return 60.0f * billows * billows;
    };
    s.camera = {0, 25, 0};
    s.horizon = 0.6f;
    s.haze = 0.0009f;
    const float zoom = 1.0f / std::tan(30.0f * 3.14159265f / 180.0f);
    s.sun = normalize(Vec3{0.0f, 0.1f * height / (0.5f * width) / zoom, -1.0f});
    const Vec3 sun = s.sun;
    const Vec3 planetDir = normalize(Vec3{0.55f, 0.22f, -1.0f});
    s.sky = [sun, planetDir](Vec3 d) {
        Vec3 c = look::duskSky(d, sun, 1.5f);
        // A ringed giant: banded disc lit from the sun's side, thin ring.
        const Vec3 right = normalize(cross(planetDir, Vec3{0, 1, 0})), up = cross(right, planetDir);
        const float size = 0.07f, x = dot(d, right) / size, y = dot(d, up) / size;
        const Vec2 rr = rotate(Vec2{x, y}, 0.3f);
        const float ringR = std::sqrt(rr.x * rr.x + 10.0f * rr.y * rr.y);
        const float ring = smoothstep(1.3f, 1.36f, ringR) * (1.0f - smoothstep(2.0f, 2.1f, ringR)) *
                           (0.35f + 0.3f * std::sin(ringR * 35.0f));
        const float r2 = x * x + y * y;
        if (r2 < 1.0f && (rr.y > 0 || ringR < 1.3f || ringR > 2.1f)) {
            const float lit = smoothstep(-0.6f, 0.6f, -x * 0.9f + y * 0.2f);
            const float band =
                0.5f + 0.5f * std::sin(y * 12.0f + 1.2f * gradientNoise(Vec2{x * 2.0f, y * 10.0f}, 0x2061u));
            const Vec3 disc = mix(Vec3{0.25f, 0.1f, 0.15f}, Vec3{0.7f, 0.45f, 0.35f}, band) * (0.08f + 0.7f * lit);
            return mix(c, disc, smoothstep(1.0f, 0.97f, r2));
        }
        return mix(c, look::kCream * 0.5f + c * 0.5f, ring);
    };
    s.material = [](Vec3 p, Vec3) { return Vec3{0.8f, 0.72f, 0.78f} * (0.75f + 0.25f * clamp01(p.y / 60.0f)); };
    return renderLandscape(s, width, height, 2);
}

}  // namespace assetgen
