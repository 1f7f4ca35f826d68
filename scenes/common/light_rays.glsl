// Radial light-ray blur towards the window centre: `samples` samples along the line from the
// centre offset `offset` to the centre, each step 0.996 times closer, squared and weighted by
// exp(-n * decay).
vec4 lightRays(sampler2D image, vec2 offset, float decay, int samples)
{
    vec2 d = offset;
    vec4 sum = vec4(0.0);
    for (int n = 0; n < samples; n++) {
        d *= 0.996;
        vec4 s = max(vec4(0.0), texture2D(image, 0.5 + d));
        sum += s * s * exp(-float(n) * decay);
    }
    return sum;
}

// The usual length of 100 samples.
vec4 lightRays(sampler2D image, vec2 offset, float decay)
{
    return lightRays(image, offset, decay, 100);
}

// The light rays of `image` towards the centre from uv (decay 0.3 decay) added to `base`, laid over
// `base` by `amount`.
vec4 raysOver(vec4 base, sampler2D image, vec2 uv, float decay, float amount)
{
    return mix(base, lightRays(image, uv - 0.5, 0.3 * decay) + base, amount);
}
