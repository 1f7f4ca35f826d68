// Skies and water: cloud layers lit by the low sun, an aurora over a still
// lake, a ringed planet rising over the sea. Rays leave a level camera; the
// sky is a function of direction, the sea a rippled mirror of it.
#include <cmath>
#include <functional>

#include "tools/assetgen/art.h"
#include "tools/assetgen/art_common.h"
#include "tools/assetgen/look.h"

namespace assetgen {
namespace {

using SkyFunction = std::function<Vec3(Vec3 dir)>;

// A cloud deck at `altitude` above the eye: density from warped noise,
// lit by marching a few steps towards the sun through the same field.
struct CloudDeck {
    float altitude = 1.0f;
    float scale = 0.6f;  // noise frequency per unit on the deck
    float cover = 0.1f;  // threshold: higher means fewer clouds
    uint32_t seed = 1;

    float density(Vec2 p) const
    {
        const Vec2 q = p * scale;
        const Vec2 warp{fbm(q * 0.5f, 3, seed + 7), fbm(q * 0.5f + Vec2{3.1f, 7.7f}, 3, seed + 8)};
        return clamp01((fbm(q + warp * 0.8f, 6, seed) - cover) * 2.2f);
    }
};

// Colour of the sky in `dir` with the deck drawn over it.
Vec3 cloudySky(Vec3 dir, Vec3 sun, const CloudDeck& deck, float sunDisc)
{
    Vec3 sky = look::duskSky(dir, sun, sunDisc);
    if (dir.y <= 0.01f)
        return sky;
    const float t = deck.altitude / dir.y;
    const Vec2 p{dir.x * t, dir.z * t};
    const float d = deck.density(p);
    if (d <= 0)
        return sky;
    // Light reaching this point through the deck from the sun's side.
    const Vec2 flat{sun.x, sun.z};
    const Vec2 towardSun = flat * (0.35f / length(flat));
    float shadow = 0;
    for (int i = 1; i <= 3; ++i)
        shadow += deck.density(p + towardSun * static_cast<float>(i));
    const float lit = std::exp(-shadow * 0.9f);
    const float toward = std::max(0.0f, dot(dir, sun));
    const Vec3 base = mix(look::kViolet * 0.35f, look::kRose * 0.5f, 0.5f + 0.5f * dir.y);
    const Vec3 lightCol = mix(look::kCoral, look::kGold, lit) * (0.25f + 1.2f * lit);
    // Thin edges glow when the sun is behind them (silver lining).
    const Vec3 lining = look::kGold * (2.0f * std::pow(toward, 8.0f) * (1.0f - d));
    const Vec3 cloud = base + lightCol * 0.8f + lining;
    const float distanceFade = std::exp(-t * 0.02f);
    return mix(sky, cloud, clamp01(d * 1.6f) * distanceFade);
}

// A banded ringed planet hanging in the sky at `centre` (a direction),
// angular radius `size`; returns coverage and colour.
bool skyPlanet(Vec3 dir, Vec3 centre, float size, Vec3 sun, Vec3& colour, float& cover)
{
    const Vec3 right = normalize(cross(centre, Vec3{0, 1, 0}));
    const Vec3 up = cross(right, centre);
    const float x = dot(dir, right) / size, y = dot(dir, up) / size;
    if (dot(dir, centre) < 0)
        return false;
    const float r2 = x * x + y * y;
    cover = 0;
    // Ring: a tilted ellipse, in front of the planet on its lower half.
    const Vec2 rr = rotate(Vec2{x, y}, 0.35f);
    const float ringR = std::sqrt(rr.x * rr.x + (rr.y * 3.2f) * (rr.y * 3.2f));
    const float ring = smoothstep(1.35f, 1.4f, ringR) * (1.0f - smoothstep(2.1f, 2.2f, ringR)) *
                       (0.45f + 0.4f * std::sin(ringR * 40.0f));
    const bool ringInFront = rr.y < 0 || r2 > 1.0f;
    if (r2 < 1.0f) {
        const float z = std::sqrt(1.0f - r2);
        const Vec3 n = normalize(right * x + up * y + centre * (-z));
        const float light = smoothstep(-0.1f, 0.4f, dot(n, sun));
        const float band = 0.5f + 0.5f * std::sin(y * 14.0f + 1.5f * gradientNoise(Vec2{x * 3.0f, y * 12.0f}, 0x4101u));
        colour = mix(Vec3{0.45f, 0.22f, 0.2f}, Vec3{0.9f, 0.7f, 0.5f}, band) * (0.05f + 0.9f * light);
        cover = smoothstep(1.0f, 0.985f, r2);
    }
    if (ring > 0 && (ringInFront || cover == 0)) {
        colour = mix(cover > 0 ? colour : Vec3{}, mix(look::kCream, look::kAmber, 0.4f) * 0.7f, ring);
        cover = std::max(cover, ring);
    }
    return cover > 0;
}

// A rippled mirror: reflects `sky` about a noisy normal; distance haze.
Vec3 seaColour(Vec3 dir, Vec3 eye, float depthBelowEye, const SkyFunction& sky, uint32_t seed, float roughness)
{
    const float t = depthBelowEye / -dir.y;
    const Vec2 p{eye.x + dir.x * t, eye.z + dir.z * t};
    const float fade = std::exp(-t * 0.01f);
    const Vec2 w{p.x * 0.25f, p.y * 0.9f};
    const Vec3 n = normalize(
        Vec3{roughness * fade * (gradientNoise(w, seed) + 0.5f * gradientNoise(w * 3.1f, seed + 1)), 1.0f,
             roughness * fade * (gradientNoise(w * 1.3f, seed + 2) + 0.5f * gradientNoise(w * 2.7f, seed + 3))});
    Vec3 r = dir - n * (2.0f * dot(dir, n));
    r.y = std::max(r.y, 0.002f);
    const float fresnel = 0.03f + 0.97f * std::pow(1.0f - std::max(0.0f, -dot(dir, n)), 5.0f);
    return sky(normalize(r)) * (0.2f + 0.8f * fresnel) + look::kTeal * 0.01f;
}

FloatImage renderView(int width, int height, const Camera& camera, float exposure,
                      const std::function<Vec3(Vec3 dir, float x, float y)>& shade)
{
    return renderImage(width, height, 1, [&](float x, float y) {
        const Vec3 c = shade(camera.ray(x, y, width, height), x, y);
        return Sample{look::filmic(c * look::vignette(x / width, y / height), exposure), 1.0f};
    });
}

}  // namespace

FloatImage renderCloudscape(int width, int height)
{
    // Looking up into a broken deck of evening clouds: undersides lit rose
    // and coral, edges burning gold around the hidden sun.
    const Vec3 sun = normalize(Vec3{-0.35f, 0.06f, -1.0f});
    const CloudDeck deck{1.0f, 0.55f, 0.02f, 0x4201u};
    const Camera camera = Camera::lookAt({0, 0, 0}, {0, 0.32f, -1}, 70);
    return renderView(width, height, camera, 1.0f, [&](Vec3 dir, float, float) {
        if (dir.y < 0)
            return look::duskHaze(dir, sun) * 0.6f;
        return cloudySky(dir, sun, deck, 1.0f);
    });
}

FloatImage renderMoonriseSea(int width, int height)
{
    // A ringed planet rising over a calm sea at dusk, its light and the
    // sky's glow broken into a path on the water.
    const Vec3 sun = normalize(Vec3{0.9f, 0.03f, -0.5f});
    const Vec3 planet = normalize(Vec3{-0.12f, 0.1f, -1.0f});
    const CloudDeck deck{1.0f, 0.4f, 0.25f, 0x4301u};
    SkyFunction sky = [&](Vec3 dir) {
        Vec3 c = cloudySky(dir, sun, deck, 1.0f);
        const Vec2 cel{std::atan2(dir.x, -dir.z) * 900.0f, std::asin(clamp01(dir.y)) * 900.0f};
        c += starField(cel, 12.0f, 0.2f, 0x4302u) * (0.3f * smoothstep(0.12f, 0.4f, dir.y));
        Vec3 pc;
        float cover = 0;
        if (skyPlanet(dir, planet, 0.09f, sun, pc, cover))
            c = mix(c, pc, cover);
        return c;
    };
    const Camera camera = Camera::lookAt({0, 0, 0}, {0, 0.05f, -1}, 60);
    return renderView(width, height, camera, 1.1f, [&](Vec3 dir, float, float) {
        if (dir.y >= 0)
            return sky(dir);
        return seaColour(dir, {0, 0, 0}, 1.0f, sky, 0x4303u, 0.05f);
    });
}

FloatImage renderAurora(int width, int height)
{
    // Teal and violet curtains over dark hills, doubled in a still lake.
    auto ridge = [](float azimuth) {
        return 0.035f + 0.03f * fbm(Vec2{azimuth * 3.0f, 0.5f}, 5, 0x4401u) + 0.015f * std::sin(azimuth * 2.0f);
    };
    SkyFunction sky = [&](Vec3 dir) {
        const float azimuth = std::atan2(dir.x, -dir.z);
        const float elevation = std::asin(std::min(1.0f, std::max(-1.0f, dir.y)));
        Vec3 c = look::kNight * 0.6f + look::kIndigo * (0.25f * std::exp(-elevation * 4.0f));
        c += starField({azimuth * 1100.0f, elevation * 1100.0f}, 10.0f, 0.22f, 0x4402u) * 0.5f;
        // Curtains: a wavy base line, folds from noise along the azimuth,
        // fading upwards from a bright lower hem.
        const float base =
            0.12f + 0.08f * std::sin(azimuth * 2.3f + 1.0f) + 0.04f * fbm(Vec2{azimuth * 2.0f, 0}, 3, 0x4403u);
        const float above = elevation - base;
        if (above > -0.02f) {
            const float folds =
                0.5f + 0.5f * fbm(Vec2{azimuth * 18.0f + 2.0f * fbm(Vec2{azimuth * 3.0f, 1}, 3, 0x4405u), above * 2.0f},
                                  5, 0x4404u);
            const float rays = std::pow(folds, 3.0f);
            const float hem = smoothstep(-0.02f, 0.01f, above) * std::exp(-std::max(above, 0.0f) * 5.0f);
            const Vec3 colour = mix(Vec3{0.1f, 0.9f, 0.7f}, look::kViolet * 2.0f, smoothstep(0.05f, 0.35f, above));
            c += colour * (1.4f * rays * hem);
        }
        return c;
    };
    const Camera camera = Camera::lookAt({0, 0, 0}, {0, 0.12f, -1}, 75);
    return renderView(width, height, camera, 1.2f, [&](Vec3 dir, float, float) {
        const float azimuth = std::atan2(dir.x, -dir.z);
        const float hill = ridge(azimuth);
        if (dir.y > hill)
            return sky(dir);
        if (dir.y > 0)
            return look::kNight * 0.3f + look::kIndigo * 0.05f;  // hills in silhouette
        // The lake: a mirror of the sky and the hills above the shore line.
        const Vec3 mirrored = seaColour(
            dir, {0, 0, 0}, 1.0f,
            [&](Vec3 r) { return r.y > ridge(std::atan2(r.x, -r.z)) ? sky(r) : look::kNight * 0.3f; }, 0x4406u, 0.012f);
        return mirrored * 0.8f;
    });
}

}  // namespace assetgen
