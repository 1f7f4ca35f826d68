// Deterministic hashing and lattice noise. Every value depends only on its
// arguments, so pictures come out identical whatever thread renders them.
#pragma once

#include <cstdint>

#include "tools/assetgen/vec.h"

namespace assetgen {

uint32_t hashU32(uint32_t x);
// Uniform in [0, 1) for an integer lattice point.
float hash01(int x, int y, uint32_t seed);
float hash01(int x, int y, int z, uint32_t seed);

// Lattice periods for tiling pictures: the noise repeats every x cells
// horizontally and y cells vertically; 0 means no repetition on that axis.
struct Period {
    int x = 0, y = 0;
    Period twice() const { return {x * 2, y * 2}; }
};

// Gradient noise, roughly in [-1, 1].
float gradientNoise(Vec2 p, uint32_t seed, Period period = {});
float gradientNoise(Vec3 p, uint32_t seed);

// Fractal sums of gradient noise; lacunarity is exactly 2 so a periodic base
// stays periodic at every octave.
float fbm(Vec2 p, int octaves, uint32_t seed, Period period = {}, float gain = 0.5f);
float fbm(Vec3 p, int octaves, uint32_t seed, float gain = 0.5f);
// Ridged multifractal in [0, ~1]: sharp crests for mountains and veins.
float ridged(Vec2 p, int octaves, uint32_t seed, Period period = {});

// Cellular noise: distances to the nearest and second-nearest feature points.
struct CellDistances {
    float nearest;
    float second;
    uint32_t cellHash;  // identifies the nearest cell
};
CellDistances cellular(Vec2 p, uint32_t seed, Period period = {});

}  // namespace assetgen
