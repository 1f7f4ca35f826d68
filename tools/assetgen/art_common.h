// Building blocks shared by several picture renderers.
#pragma once

#include "tools/assetgen/noise.h"
#include "tools/assetgen/vec.h"

namespace assetgen {

// Pinhole camera; screen coordinates run −1..1 across the width, y upwards.
struct Camera {
    Vec3 position, forward, right, up;
    float zoom = 1.0f;  // 1 / tan(half horizontal field of view)

    static Camera lookAt(Vec3 position, Vec3 target, float horizontalFovDegrees, float roll = 0.0f);
    // Ray through pixel (x, y) of a width × height picture (y downwards).
    Vec3 ray(float x, float y, int width, int height) const;
};

// Point stars of varied size and temperature on a jittered grid of
// `cellSize` pixels; `density` is the fraction of cells holding a star.
// A non-zero period (in cells) makes the field tile.
Vec3 starField(Vec2 pixel, float cellSize, float density, uint32_t seed, Period period = {});

// Intersections of a ray with a sphere: returns false on a miss, otherwise
// the near and far distances (the near one may be negative).
bool raySphere(Vec3 origin, Vec3 dir, Vec3 centre, float radius, float& tNear, float& tFar);

}  // namespace assetgen
