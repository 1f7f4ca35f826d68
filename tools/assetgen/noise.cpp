/*
 * Makes repeatable noise from nothing but coordinates and a seed. Integer lattice points are
 * hashed; gradientNoise blends the hashed directions at a cell's corners, fbm and ridged stack it
 * in octaves, and cellular uses the same hash to place one point per cell. The only shared data is
 * a constant gradient table, so results do not depend on call order or thread. Tiling comes from
 * wrapping lattice indices just before they are hashed.
 */
#include "tools/assetgen/noise.h"

#include <array>
#include <cmath>

namespace assetgen {
namespace {

// C++ remainders take the sign of the left operand, so wrap(-1, 4) first gets -1 and is lifted to
// 3. A period of zero or less means no repeat.
int wrap(int i, int period)
{
    if (period <= 0)
        return i;
    const int m = i % period;
    return m < 0 ? m + period : m;
}

// Unsigned arithmetic gives negative coordinates and overflow a defined result.
uint32_t latticeHash(int x, int y, uint32_t seed)
{
    return hashU32(static_cast<uint32_t>(x) * 0x8da6b343u + static_cast<uint32_t>(y) * 0xd8163841u +
                   seed * 0x9e3779b9u);
}

uint32_t latticeHash(int x, int y, int z, uint32_t seed)
{
    return hashU32(static_cast<uint32_t>(z) * 0xcb1ab31fu ^ latticeHash(x, y, seed));
}

// Floor for lattice coordinates; std::floor is a library call on baseline x86-64.
int floorInt(float v)
{
    // The cast cuts towards zero: -0.5 becomes 0 and is corrected to -1, while -2.0 stays -2. The
    // value must fit an int.
    const int i = static_cast<int>(v);
    return v < static_cast<float>(i) ? i - 1 : i;
}

// Runs from 0 to 1 with zero slope and zero curvature at both ends, so neighbouring cells join
// without visible creases.
float quintic(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// 256 unit vectors spread evenly around the circle.
const std::array<Vec2, 256>& gradients2()
{
    // Built on first use; the language makes this initialisation safe when several threads arrive
    // together.
    static const std::array<Vec2, 256> table = [] {
        std::array<Vec2, 256> g{};
        for (int i = 0; i < 256; ++i) {
            const double a = 6.283185307179586 * (i + 0.5) / 256.0;
            g[i] = {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
        }
        return g;
    }();
    return table;
}

float grad3(uint32_t h, float x, float y, float z)
{
    // The twelve cube-edge directions of improved Perlin noise.
    switch (h % 12u) {
    case 0:
        return x + y;
    case 1:
        return -x + y;
    case 2:
        return x - y;
    case 3:
        return -x - y;
    case 4:
        return x + z;
    case 5:
        return -x + z;
    case 6:
        return x - z;
    case 7:
        return -x - z;
    case 8:
        return y + z;
    case 9:
        return -y + z;
    case 10:
        return y - z;
    default:
        return -y - z;
    }
}

}  // namespace

// Each step can be undone, so different inputs never collide. Zero maps to zero.
uint32_t hashU32(uint32_t x)
{
    // lowbias32 finaliser: good avalanche for sequential inputs.
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

float hash01(int x, int y, uint32_t seed)
{
    // A float holds 24 significant bits, so only the top 24 of the hash are kept. The largest
    // result is 16777215/16777216, which keeps 1 out of the range.
    return static_cast<float>(latticeHash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float hash01(int x, int y, int z, uint32_t seed)
{
    return static_cast<float>(latticeHash(x, y, z, seed) >> 8) * (1.0f / 16777216.0f);
}

// Exactly 0 at lattice points, where the offset to the only corner with weight is zero. At a
// cell's centre the blend reaches at most 0.7071, which the factor 1.41 brings close to 1.
float gradientNoise(Vec2 p, uint32_t seed, Period period)
{
    const int ix = floorInt(p.x), iy = floorInt(p.y);
    const float tx = p.x - static_cast<float>(ix), ty = p.y - static_cast<float>(iy);
    const auto& g = gradients2();
    auto corner = [&](int dx, int dy) {
        // Only the hashed index wraps; the offset keeps the true distance. With period 4, the
        // right side of cell 3 hashes column 0 and so meets cell 0 seamlessly.
        const Vec2 v = g[latticeHash(wrap(ix + dx, period.x), wrap(iy + dy, period.y), seed) & 255u];
        return v.x * (tx - dx) + v.y * (ty - dy);
    };
    const float u = quintic(tx), v = quintic(ty);
    const float a = mix(corner(0, 0), corner(1, 0), u);
    const float b = mix(corner(0, 1), corner(1, 1), u);
    return 1.41f * mix(a, b, v);
}

float gradientNoise(Vec3 p, uint32_t seed)
{
    const int ix = floorInt(p.x), iy = floorInt(p.y), iz = floorInt(p.z);
    const float tx = p.x - static_cast<float>(ix), ty = p.y - static_cast<float>(iy), tz = p.z - static_cast<float>(iz);
    auto corner = [&](int dx, int dy, int dz) {
        return grad3(latticeHash(ix + dx, iy + dy, iz + dz, seed), tx - dx, ty - dy, tz - dz);
    };
    const float u = quintic(tx), v = quintic(ty), w = quintic(tz);
    const float x00 = mix(corner(0, 0, 0), corner(1, 0, 0), u);
    const float x10 = mix(corner(0, 1, 0), corner(1, 1, 0), u);
    const float x01 = mix(corner(0, 0, 1), corner(1, 0, 1), u);
    const float x11 = mix(corner(0, 1, 1), corner(1, 1, 1), u);
    return 0.95f * mix(mix(x00, x10, v), mix(x01, x11, v), w);
}

float fbm(Vec2 p, int octaves, uint32_t seed, Period period, float gain)
{
    float sum = 0, amplitude = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * gradientNoise(p, seed + 101u * i, period);
        norm += amplitude;
        amplitude *= gain;
        p = p * 2.0f;
        // Must grow along with p so that every octave repeats over the same stretch.
        period = period.twice();
    }
    return sum / norm;
}

float fbm(Vec3 p, int octaves, uint32_t seed, float gain)
{
    float sum = 0, amplitude = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * gradientNoise(p, seed + 101u * i);
        norm += amplitude;
        amplitude *= gain;
        p = p * 2.0f;
    }
    return sum / norm;
}

// The fold at zero turns sign changes of the noise into crests of height 1, and squaring narrows
// them.
float ridged(Vec2 p, int octaves, uint32_t seed, Period period)
{
    float sum = 0, amplitude = 0.5f, weight = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        float n = 1.0f - std::fabs(gradientNoise(p, seed + 131u * i, period));
        n = n * n * weight;
        // Scales the next octave by this one: 0.25 passes on a weight of 0.4, and from 0.625 up
        // the weight is full. Detail gathers on ridges and valleys stay smooth.
        weight = clamp01(n * 1.6f);
        sum += amplitude * n;
        norm += amplitude;
        amplitude *= 0.5f;
        p = p * 2.0f;
        period = period.twice();
    }
    return sum / norm;
}

CellDistances cellular(Vec2 p, uint32_t seed, Period period)
{
    const float fx = std::floor(p.x), fy = std::floor(p.y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    CellDistances r{1e9f, 1e9f, 0};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = wrap(ix + dx, period.x), cy = wrap(iy + dy, period.y);
            const uint32_t h = latticeHash(cx, cy, seed);
            // The point's place uses the unwrapped cell, so distances stay right across a seam,
            // while its offsets come from two separate halves of the wrapped cell's hash.
            const float px = fx + dx + static_cast<float>(h & 0xffffu) / 65536.0f;
            const float py = fy + dy + static_cast<float>(h >> 16) / 65536.0f;
            const float d = std::hypot(px - p.x, py - p.y);
            if (d < r.nearest) {
                // The old nearest moves down before it is overwritten: distances 0.5, 0.3, 0.4 end
                // as nearest 0.3 and second 0.4.
                r.second = r.nearest;
                r.nearest = d;
                r.cellHash = h;
            } else if (d < r.second) {
                r.second = d;
            }
        }
    }
    return r;
}

}  // namespace assetgen
