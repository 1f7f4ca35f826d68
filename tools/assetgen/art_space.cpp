// Space: planets and moons lit by the low warm sun from the upper left,
// nebulae and star fields (two of them tiling for the turning backgrounds).
#include <cmath>
#include <functional>

#include "tools/assetgen/art.h"
#include "tools/assetgen/art_common.h"
#include "tools/assetgen/look.h"

namespace assetgen {
namespace {

struct Rings {
    float inner = 0, outer = 0;  // in planet radii; outer 0 means none
    Vec3 normal{0, 1, 0};
    uint32_t seed = 0;
};

struct Planet {
    Vec3 centre{0, 0, -10};
    float radius = 3;
    Vec3 spinAxis{0, 1, 0};
    // Albedo (rgb) and emission at a point of the unit sphere in the planet's frame.
    std::function<Vec3(Vec3 n)> albedo;
    std::function<Vec3(Vec3 n)> emission;
    Vec3 air{0, 0, 0};        // atmosphere colour; black for none
    float airHeight = 0.03f;  // scale height in radii
    Rings rings;
};

struct SpaceScene {
    Camera camera;
    Vec3 sun = normalize(Vec3{-0.75f, 0.35f, 0.3f});
    Planet planet;
    std::function<Vec3(Vec3 dir, float x, float y)> background;
    bool cutOut = false;  // transparent space, for panels that let the tunnel through
    float exposure = 1.0f;
};

// The planet's frame: spin axis up.
Vec3 toPlanetFrame(const Planet& p, Vec3 v)
{
    const Vec3 up = normalize(p.spinAxis);
    const Vec3 side = normalize(cross(up, Vec3{0, 0, 1}));
    const Vec3 front = cross(side, up);
    return {dot(v, side), dot(v, up), dot(v, front)};
}

// Where the ray crosses the ring plane inside the rings: distance, and
// the ring's colour and opacity there.
bool ringHit(const Planet& p, Vec3 origin, Vec3 dir, float& t, Vec3& colour, float& opacity)
{
    if (p.rings.outer <= 0)
        return false;
    const float denom = dot(dir, p.rings.normal);
    if (std::fabs(denom) < 1e-5f)
        return false;
    t = dot(p.centre - origin, p.rings.normal) / denom;
    if (t <= 0)
        return false;
    const float r = length(origin + dir * t - p.centre) / p.radius;
    if (r < p.rings.inner || r > p.rings.outer)
        return false;
    const float u = (r - p.rings.inner) / (p.rings.outer - p.rings.inner);
    const float bands = 0.5f + 0.5f * fbm(Vec2{u * 60.0f, 0.5f}, 5, p.rings.seed);
    const float fine = 0.5f + 0.5f * gradientNoise(Vec2{u * 400.0f, 0.5f}, p.rings.seed + 1);
    const float gap = smoothstep(0.52f, 0.535f, u) * (1.0f - smoothstep(0.58f, 0.595f, u));
    opacity = clamp01((0.1f + 0.8f * bands * bands + 0.15f * fine) * (1.0f - 0.95f * gap) * smoothstep(0.0f, 0.08f, u) *
                      (1.0f - smoothstep(0.88f, 1.0f, u)));
    colour = mix(Vec3{0.55f, 0.45f, 0.38f}, Vec3{0.75f, 0.5f, 0.3f}, bands) * (0.8f + 0.3f * fine);
    return true;
}

Sample shadeSpace(const SpaceScene& s, Vec3 dir, float x, float y)
{
    const Planet& p = s.planet;
    const Vec3 o = s.camera.position;
    float tNear = 0, tFar = 0;
    const bool hitsPlanet = raySphere(o, dir, p.centre, p.radius, tNear, tFar) && tNear > 0;
    Vec3 colour = s.cutOut ? Vec3{} : s.background(dir, x, y);
    float alpha = s.cutOut ? 0.0f : 1.0f;

    // Atmosphere glow around the limb: strongest on the lit side.
    if (p.air.x + p.air.y + p.air.z > 0) {
        const Vec3 closest = o + dir * std::max(0.0f, dot(p.centre - o, dir));
        const float height = (length(closest - p.centre) - p.radius) / p.radius;
        if (!hitsPlanet && height > 0) {
            const Vec3 n = normalize(closest - p.centre);
            const float lit = smoothstep(-0.35f, 0.5f, dot(n, s.sun));
            const float glow = std::exp(-height / p.airHeight) * lit;
            colour += p.air * (1.6f * glow);
            alpha = std::max(alpha, clamp01(glow * 1.5f));
        }
    }

    if (hitsPlanet) {
        const Vec3 hit = o + dir * tNear;
        const Vec3 n = normalize(hit - p.centre);
        const Vec3 local = toPlanetFrame(p, n);
        const float ndl = dot(n, s.sun);
        // Shadow of the rings on the surface.
        float ringShadow = 1.0f;
        float rt = 0, ro = 0;
        Vec3 rc;
        if (ringHit(p, hit + s.sun * 1e-3f, s.sun, rt, rc, ro))
            ringShadow = 1.0f - 0.8f * ro;
        const float diffuse = smoothstep(-0.08f, 0.35f, ndl) * (0.3f + 0.7f * clamp01(ndl + 0.3f)) * ringShadow;
        const float rim = std::pow(1.0f - std::max(0.0f, -dot(dir, n)), 3.0f);
        const float limb = 0.6f + 0.4f * std::max(0.0f, -dot(dir, n));  // limb darkening
        Vec3 c = p.albedo(local) * (look::kGold * (1.15f * diffuse * limb) + look::kIndigo * 0.05f);
        if (p.emission)
            c += p.emission(local) * (1.0f - 0.8f * smoothstep(-0.1f, 0.3f, ndl));
        c += p.air * (rim * 1.2f * smoothstep(-0.3f, 0.4f, ndl));
        colour = c;
        alpha = 1.0f;
    }

    // Rings in front of the planet, or beside it, over everything else.
    float rt = 0, ringOpacity = 0;
    Vec3 ringColour;
    if (ringHit(p, o, dir, rt, ringColour, ringOpacity) && (!hitsPlanet || rt < tNear)) {
        const Vec3 at = o + dir * rt;
        float t0 = 0, t1 = 0;
        const bool shadowed = raySphere(at, s.sun, p.centre, p.radius, t0, t1) && t0 > 0;
        const float light = shadowed ? 0.08f : 1.0f;
        colour = mix(colour, ringColour * (look::kGold * (0.9f * light) + look::kIndigo * 0.08f), ringOpacity);
        alpha = std::max(alpha, ringOpacity);
    }
    return {colour, alpha};
}

FloatImage renderSpace(const SpaceScene& s, int width, int height, int samples)
{
    FloatImage raw = renderImage(width, height, samples, [&](float x, float y) {
        return shadeSpace(s, s.camera.ray(x, y, width, height), x, y);
    });
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            raw.set(x, y, look::filmic(raw.rgb(x, y), s.exposure), raw.alpha(x, y));
    return raw;
}

// Faint dust and stars behind the planets.
Vec3 starryBackground(Vec3 dir, float x, float y, uint32_t seed, float nebula)
{
    const Vec2 p{x, y};
    Vec3 c = starField(p, 9.0f, 0.07f, seed) * 0.45f;
    const float dust = fbm(Vec3{dir.x * 2.5f, dir.y * 2.5f, dir.z * 2.5f}, 5, seed + 1);
    const float dust2 = fbm(Vec3{dir.x * 6.0f, dir.y * 6.0f, dir.z * 6.0f}, 4, seed + 2);
    c += mix(look::kViolet, look::kRose, 0.5f + 0.5f * dust2) * (nebula * smoothstep(-0.1f, 0.6f, dust) * 0.12f);
    return c;
}

Vec3 gasBands(Vec3 n, uint32_t seed)
{
    const Vec3 stretched{n.x * 2.0f, n.y * 9.0f, n.z * 2.0f};
    const float turbulence = fbm(stretched, 5, seed);
    const float lat = n.y + 0.045f * turbulence + 0.012f * fbm(n * 25.0f, 3, seed + 1);
    const float band = 0.5f + 0.5f * std::sin(lat * 34.0f + 2.5f * fbm(Vec3{0, lat * 5.0f, 0}, 3, seed + 2));
    const float storms = smoothstep(0.55f, 0.8f, fbm(n * 7.0f, 4, seed + 3));
    Vec3 c = mix(Vec3{0.42f, 0.17f, 0.1f}, Vec3{0.8f, 0.58f, 0.36f}, band);
    c = mix(c, Vec3{0.5f, 0.25f, 0.32f}, 0.6f * smoothstep(0.3f, 0.75f, std::fabs(lat)));
    return mix(c, Vec3{0.85f, 0.75f, 0.6f}, storms * 0.45f);
}

}  // namespace

FloatImage renderRingedGiant(int width, int height)
{
    // A banded giant with tilted rings, lit from the upper left so a third of
    // it lies in night; the rings' shadow falls across its face.
    SpaceScene s;
    s.camera = Camera::lookAt({0, 0, 0}, {0, 0, -1}, 55);
    s.sun = normalize(Vec3{-0.8f, 0.3f, 0.35f});
    s.planet.centre = {0.5f, -0.15f, -11.0f};
    s.planet.radius = 2.0f;
    s.planet.spinAxis = normalize(Vec3{-0.35f, 1.0f, 0.25f});
    s.planet.albedo = [](Vec3 n) { return gasBands(n, 0x3001u); };
    s.planet.air = look::kCoral * 0.35f;
    s.planet.airHeight = 0.025f;
    s.planet.rings = {1.45f, 2.35f, normalize(Vec3{-0.35f, 1.0f, 0.25f}), 0x3002u};
    s.background = [](Vec3 d, float x, float y) { return starryBackground(d, x, y, 0x3003u, 1.0f); };
    return renderSpace(s, width, height, 2);
}

FloatImage renderOceanWorld(int width, int height)
{
    // A teal ocean world with amber continents and bright clouds; space
    // around it is transparent so the tunnel glows behind the disc.
    SpaceScene s;
    s.cutOut = true;
    s.camera = Camera::lookAt({0, 0, 0}, {0, 0, -1}, 40);
    s.sun = normalize(Vec3{-0.85f, 0.35f, 0.4f});
    s.planet.centre = {0, 0, -6.0f};
    s.planet.radius = 0.95f;
    s.planet.spinAxis = normalize(Vec3{0.2f, 1.0f, 0.1f});
    s.planet.albedo = [](Vec3 n) {
        const float land = fbm(n * 2.2f, 6, 0x3101u);
        const float clouds =
            smoothstep(0.05f, 0.45f, fbm(n * 3.5f + Vec3{fbm(n * 2.0f, 3, 0x3103u), 0, 0}, 5, 0x3102u));
        const float polar = smoothstep(0.75f, 0.9f, std::fabs(n.y) + 0.1f * land);
        Vec3 c = mix(Vec3{0.01f, 0.05f, 0.09f}, Vec3{0.03f, 0.12f, 0.16f}, smoothstep(-0.3f, 0.05f, land));
        c = mix(c, mix(Vec3{0.35f, 0.2f, 0.08f}, Vec3{0.22f, 0.2f, 0.09f}, smoothstep(0.1f, 0.3f, land)),
                smoothstep(0.06f, 0.09f, land));
        c = mix(c, Vec3{0.85f, 0.85f, 0.9f}, std::max(polar, clouds * 0.85f));
        return c;
    };
    s.planet.emission = [](Vec3 n) {
        // City lights on the night side's coasts.
        const float land = fbm(n * 2.2f, 6, 0x3101u);
        const float lights = smoothstep(0.06f, 0.1f, land) * (1.0f - smoothstep(0.12f, 0.3f, land)) *
                             smoothstep(0.7f, 0.9f, 0.5f + 0.5f * gradientNoise(n * 70.0f, 0x3104u));
        return look::kAmber * (0.35f * lights);
    };
    s.planet.air = Vec3{0.25f, 0.45f, 0.9f} * 0.6f;
    s.planet.airHeight = 0.05f;
    return renderSpace(s, width, height, 2);
}

FloatImage renderCrateredMoon(int width, int height)
{
    // A grey-violet moon scarred by craters, half lit; cut out of space.
    SpaceScene s;
    s.cutOut = true;
    s.camera = Camera::lookAt({0, 0, 0}, {0, 0, -1}, 40);
    s.sun = normalize(Vec3{-0.9f, 0.25f, 0.1f});
    s.planet.centre = {0, 0, -6.0f};
    s.planet.radius = 1.0f;
    s.planet.albedo = [](Vec3 n) {
        float shade = 0.5f + 0.35f * fbm(n * 3.0f, 5, 0x3201u);
        // Craters: bright rims around darker floors at three scales.
        for (int scale = 0; scale < 3; ++scale) {
            const float f = 4.0f * static_cast<float>(1 << scale);
            const Vec3 q = n * f;
            const CellDistances c = cellular(Vec2{q.x + q.z * 0.7f, q.y - q.z * 0.4f}, 0x3210u + scale);
            const float size = 0.25f + 0.2f * (c.cellHash & 255u) / 255.0f;
            const float rim =
                smoothstep(size - 0.08f, size, c.nearest) * (1.0f - smoothstep(size, size + 0.08f, c.nearest));
            const float floor = 1.0f - smoothstep(size - 0.12f, size - 0.02f, c.nearest);
            shade += (0.25f * rim - 0.15f * floor) / (1.0f + scale);
        }
        return mix(Vec3{0.3f, 0.27f, 0.33f}, Vec3{0.75f, 0.7f, 0.72f}, clamp01(shade));
    };
    return renderSpace(s, width, height, 2);
}

FloatImage renderEmberWorld(int width, int height)
{
    // A young world: dark crust broken by glowing fissures, a thin red air.
    SpaceScene s;
    s.camera = Camera::lookAt({0, 0, 0}, {0, 0, -1}, 50);
    s.sun = normalize(Vec3{-0.7f, 0.5f, -0.1f});
    s.planet.centre = {-0.5f, 0.1f, -8.0f};
    s.planet.radius = 1.9f;
    auto fissures = [](Vec3 n) {
        const Vec3 w = n * 4.0f + Vec3{fbm(n * 3.0f, 4, 0x3301u), fbm(n * 3.0f, 4, 0x3302u), 0} * 0.5f;
        const CellDistances big = cellular(Vec2{w.x + 0.5f * w.z, w.y - 0.3f * w.z}, 0x3303u);
        const CellDistances small = cellular(Vec2{w.x + 0.5f * w.z, w.y - 0.3f * w.z} * 3.0f, 0x3307u);
        return std::max(1.0f - smoothstep(0.0f, 0.035f, big.second - big.nearest),
                        0.6f * (1.0f - smoothstep(0.0f, 0.05f, small.second - small.nearest)));
    };
    s.planet.albedo = [fissures](Vec3 n) {
        return mix(Vec3{0.12f, 0.08f, 0.08f}, Vec3{0.05f, 0.03f, 0.04f}, fissures(n)) *
               (0.7f + 0.3f * fbm(n * 8.0f, 3, 0x3304u));
    };
    s.planet.emission = [fissures](Vec3 n) {
        const float heat = 0.6f + 0.4f * fbm(n * 5.0f, 3, 0x3305u);
        return mix(look::kCoral, look::kGold, heat) * (2.2f * fissures(n) * heat);
    };
    s.planet.air = look::kCoral * 0.5f;
    s.planet.airHeight = 0.035f;
    s.background = [](Vec3 d, float x, float y) { return starryBackground(d, x, y, 0x3306u, 1.4f); };
    return renderSpace(s, width, height, 2);
}

FloatImage renderOrbitalDawn(int width, int height)
{
    // From orbit: the sun rising over the rim of a cloud-wrapped planet, the
    // thin bright air arc and the night side below.
    SpaceScene s;
    s.camera = Camera::lookAt({0, 0, 0}, {0, -0.05f, -1}, 60);
    const Vec3 centre{0, -18.3f, -12.0f};
    s.sun = normalize(Vec3{-0.45f, 0.12f, -1.0f});
    s.planet.centre = centre;
    s.planet.radius = 16.0f;
    s.planet.albedo = [](Vec3 n) {
        const float clouds = smoothstep(0.0f, 0.5f, fbm(n * 18.0f + Vec3{fbm(n * 6.0f, 3, 0x3401u), 0, 0}, 6, 0x3402u));
        return mix(Vec3{0.03f, 0.08f, 0.12f}, Vec3{0.8f, 0.78f, 0.82f}, clouds);
    };
    s.planet.air = mix(look::kCoral, look::kAmber, 0.4f) * 0.9f;
    s.planet.airHeight = 0.006f;
    s.background = [sun = s.sun](Vec3 d, float x, float y) {
        const float toward = std::max(0.0f, dot(d, sun));
        return starryBackground(d, x, y, 0x3403u, 0.6f) + look::kGold * (0.6f * std::pow(toward, 200.0f)) +
               look::kCream * (20.0f * smoothstep(0.99975f, 0.99988f, toward)) +
               look::kAmber * (0.25f * std::pow(toward, 12.0f));
    };
    return renderSpace(s, width, height, 2);
}

namespace {

// A tiling nebula: domain-warped periodic noise in the palette with dark
// dust lanes, over a tiling star field. u, v in [0, 1) across the tile;
// `cells` is the star grid, the tile being `period` lattice cells of noise.
Vec3 nebulaTile(float u, float v, int width, int height, Period period, uint32_t seed, float glow)
{
    const Vec2 p{u * period.x, v * period.y};
    const Vec2 warp{fbm(p, 4, seed, period), fbm(p + Vec2{5.2f, 1.3f}, 4, seed + 1, period)};
    // The warp is periodic and the lattice wraps whatever the input, so the
    // warped field still tiles.
    const Vec2 q = p + warp * 1.3f;
    const float gas = smoothstep(0.35f, 1.0f, 0.5f + 0.6f * fbm(q, 6, seed + 2, period));
    const float dust = smoothstep(0.45f, 0.75f, 0.5f + 0.5f * fbm(q * 2.0f, 5, seed + 3, period.twice()));
    const float density = gas * gas * (1.0f - 0.8f * dust);
    // Cool violet wisps at the edges, rose and amber where the gas is dense.
    Vec3 c =
        mix(look::kViolet * 0.8f + look::kTeal * 0.2f, mix(look::kRose, look::kAmber, gas), gas) * (glow * density);
    // Faint stars everywhere, a few bright ones with halos.
    const int fineX = width / 9, fineY = height / 9, brightX = width / 60, brightY = height / 60;
    c += starField({u * fineX * 9.0f, v * fineY * 9.0f}, 9.0f, 0.09f, seed + 4, {fineX, fineY}) * 0.35f;
    const Vec2 b{u * brightX * 60.0f, v * brightY * 60.0f};
    c += starField(b, 60.0f, 0.35f, seed + 5, {brightX, brightY}) * 1.2f;
    return c;
}

}  // namespace

FloatImage renderStarNebulaTile(int width, int height)
{
    // Glowing gas and many bright stars on black, tiling both ways (lattice
    // periods of 7 × 4, near the 16:9 shape), so the turning, zooming scene never shows a seam.
    return renderImage(width, height, 1, [&](float x, float y) {
        const Vec3 c = nebulaTile(x / width, y / height, width, height, {7, 4}, 0x3501u, 1.6f);
        return Sample{look::filmic(c), 1.0f};
    });
}

FloatImage renderDeepFieldTile(int width, int height)
{
    // Softer, cooler gas for the closing background, tiling both ways on a
    // square lattice; shown at 15 %, so it is bright in itself.
    return renderImage(width, height, 1, [&](float x, float y) {
        const Vec3 c = nebulaTile(x / width, y / height, width, height, {4, 4}, 0x3601u, 2.4f);
        return Sample{look::filmic(c, 1.2f), 1.0f};
    });
}

}  // namespace assetgen
