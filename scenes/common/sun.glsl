// A sky with a sun, the sun's flickering glare and a lens flare: one construction, each scene
// passing its own colours, scale and darkening.

// The sky seen along dir: a base colour shaded by the direction, plus the sun's disc.
vec3 skyColour(vec3 dir, vec3 sun, vec3 base, vec3 tint)
{
    float towardsSun = clamp(dot(sun, dir), 0.0, 1.0);
    return base - 0.2 * dir * tint + 0.075 + 0.8 * vec3(1.0, 0.6, 0.1) * pow(towardsSun, 16.0);
}

// Rays around the sun's screen position: their brightness follows the noise picture (256 x 256
// texels, red channel) around the sun, flickering and turning with time, and fades with the
// distance from the sun. Between 0 and 1.
float sunGlare(sampler2D noise, vec2 point, vec2 sun, float time)
{
    vec2 d = point - sun;
    float angle = atan(d.y, d.x);
    float rho = pow(length(d), 0.1);
    float swirl = texture2D(noise, (vec2((angle - time / 9.0) * 16.0, 32.0 * rho) + time) / 256.0).r;
    float ray = texture2D(noise, vec2(abs(angle) + swirl / 2.0, 0.0) / 256.0).r;
    float shape = 0.2 * sin(12.0 * (angle + time / 18.0 + 2.0 * ray)) + 0.2 * rho + 0.8;
    return clamp(2.0 * (1.0 / (2.0 * length(d) + 1.0)) * shape, 0.0, 1.0);
}

vec3 glaredSky(vec3 sky, float glare)
{
    return 0.8 * (sky * glare + sky);
}

float flareHalo(vec2 y, vec2 sun, float offset)
{
    vec2 d = y + offset * sun;
    return max(1.0 / (1.0 + 32.0 * dot(d, d)), 0.0);
}

float flareGhost(vec2 l, vec2 sun, float offset, float exponent)
{
    return max(0.01 - pow(length(l + offset * sun), exponent), 0.0);
}

// Lens flare at screen point a for the sun at screen position sun: per channel a halo ring and
// four ghosts, each placed along the line through the sun and the centre; the picture darkens
// with the distance from the centre.
vec3 lensFlare(vec2 a, vec2 sun, float scale, float darkening)
{
    vec2 v = scale * a;
    vec2 y = v * length(v);
    vec2 near = mix(v, y, -0.5);
    vec2 far = mix(v, y, -0.4);
    vec3 sum = vec3(0.25 * flareHalo(y, sun, 0.8), 0.23 * flareHalo(y, sun, 0.85), 0.21 * flareHalo(y, sun, 0.9));
    sum += vec3(6.0 * flareGhost(near, sun, 0.45, 2.4), 5.0 * flareGhost(near, sun, 0.15, 2.4),
                3.0 * flareGhost(near, sun, 0.1, 2.4));
    sum += vec3(2.0 * flareGhost(far, sun, 0.15, 5.5), 2.0 * flareGhost(far, sun, 0.45, 5.5),
                2.0 * flareGhost(far, sun, 0.6, 5.5));
    sum += vec3(6.0 * flareGhost(near, sun, -0.42, 1.6), 3.0 * flareGhost(near, sun, -0.39, 1.6),
                5.0 * flareGhost(near, sun, -0.6, 1.6));
    sum += vec3(6.0 * flareGhost(near, sun, -0.2, 1.6), 4.0 * flareGhost(near, sun, 0.0, 1.6),
                6.0 * flareGhost(near, sun, 0.1, 1.6));
    return 1.3 * 2.0 * sum - darkening * length(y);
}
