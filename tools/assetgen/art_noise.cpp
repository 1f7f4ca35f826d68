// The two noise textures. Both are per-texel random values, the base that
// the scene programs turn into value noise by filtering and octave sums.
#include "tools/assetgen/art.h"
#include "tools/assetgen/noise.h"

namespace assetgen {

FloatImage renderNoiseTinted(int width, int height)
{
    // Red: uniform random per texel (glare streaks, flare noise). Green and
    // blue follow red at lower levels plus a slow periodic drift, so the crack
    // pattern of scene 2 (raised to a power that grows with these values)
    // glows warm in its bright cracks and stays cool in its dark cells, with
    // a hue that wanders along the tunnel.
    FloatImage image(width, height);
    const Period tile{4, 4};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Vec2 p{4.0f * x / width, 4.0f * y / height};
            const float r = hash01(x, y, 0x6e31u);
            const float driftG = 0.5f + 0.5f * fbm(p, 3, 0x71u, tile);
            const float driftB = 0.5f + 0.5f * fbm(p, 3, 0x93u, tile);
            const float g = 0.12f + 0.62f * mix(r, driftG, 0.35f);
            const float b = 0.08f + 0.5f * mix(r, driftB, 0.45f);
            image.set(x, y, {r, g, b});
        }
    }
    return image;
}

FloatImage renderNoiseGrey(int width, int height)
{
    FloatImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.set(x, y, grey(hash01(x, y, 0x6e32u)));
    return image;
}

}  // namespace assetgen
