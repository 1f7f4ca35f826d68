/*
 * Turns pixels into view rays, intersects those rays with spheres and sums starlight at a pixel.
 * Camera::lookAt builds the axes that Camera::ray blends into a unit direction, the length
 * raySphere relies on. starField needs no camera: it works in pixels and derives each star from
 * hashes of its grid cell, so no star list is kept.
 */
#include "tools/assetgen/art_common.h"

#include <cmath>

#include "tools/assetgen/look.h"

namespace assetgen {

Camera Camera::lookAt(Vec3 position, Vec3 target, float horizontalFovDegrees, float roll)
{
    Camera c;
    c.position = position;
    c.forward = normalize(target - position);
    // The view must not point straight up or down, or this cross product vanishes and leaves no
    // right axis.
    Vec3 right = normalize(cross(c.forward, Vec3{0, 1, 0}));
    Vec3 up = cross(right, c.forward);
    c.right = right * std::cos(roll) + up * std::sin(roll);
    c.up = up * std::cos(roll) - right * std::sin(roll);
    c.zoom = 1.0f / std::tan(horizontalFovDegrees * 3.14159265f / 360.0f);
    return c;
}

Vec3 Camera::ray(float x, float y, int width, int height) const
{
    const float sx = 2.0f * x / width - 1.0f;
    // Scaling by height / width keeps pixels square: at 200 × 100 the top edge gives 0.5.
    const float sy = (1.0f - 2.0f * y / height) * height / width;
    return normalize(forward * zoom + right * sx + up * sy);
}

Vec3 starField(Vec2 pixel, float cellSize, float density, uint32_t seed, Period period)
{
    const Vec2 cell{pixel.x / cellSize, pixel.y / cellSize};
    const int cx = static_cast<int>(std::floor(cell.x)), cy = static_cast<int>(std::floor(cell.y));
    Vec3 light;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            int ix = cx + dx, iy = cy + dy;
            // The second modulo lifts negative remainders: cell -1 with period 4 hashes as 3. The
            // star's position keeps the unwrapped ix, so it stays beside the pixel.
            const int hx = period.x ? ((ix % period.x) + period.x) % period.x : ix;
            const int hy = period.y ? ((iy % period.y) + period.y) % period.y : iy;
            if (hash01(hx, hy, seed) > density)
                continue;
            const Vec2 star{(ix + 0.15f + 0.7f * hash01(hx, hy, seed + 1)) * cellSize,
                            (iy + 0.15f + 0.7f * hash01(hx, hy, seed + 2)) * cellSize};
            const float magnitude = hash01(hx, hy, seed + 3);
            // The sixth power keeps bright stars rare: magnitude 0.5 gives about 0.2, 1 gives
            // 3.65.
            const float brightness = 0.15f + 3.5f * std::pow(magnitude, 6.0f);
            const float radius = 0.55f + 0.9f * magnitude * magnitude;
            const float d2 = dot(pixel - star, pixel - star);
            const float core =
                std::exp(-d2 / (2.0f * radius * radius)) + 0.05f * std::exp(-std::sqrt(d2) / (2.5f * radius));
            // Temperature from cool blue-white through cream to amber.
            const float temperature = hash01(hx, hy, seed + 4);
            const Vec3 tint = temperature < 0.5f ? mix(Vec3{0.7f, 0.8f, 1.0f}, look::kCream, temperature * 2)
                                                 : mix(look::kCream, look::kAmber, temperature * 2 - 1);
            light += tint * (brightness * core);
        }
    }
    return light;
}

bool raySphere(Vec3 origin, Vec3 dir, Vec3 centre, float radius, float& tNear, float& tFar)
{
    const Vec3 oc = origin - centre;
    const float b = dot(oc, dir);
    const float c = dot(oc, oc) - radius * radius;
    // The quadratic's leading coefficient is left out because dir has unit length.
    const float disc = b * b - c;
    if (disc < 0)
        return false;
    const float s = std::sqrt(disc);
    tNear = -b - s;
    tFar = -b + s;
    // A sphere wholly behind the origin counts as a miss, though both distances are already
    // written.
    return tFar > 0;
}

}  // namespace assetgen
