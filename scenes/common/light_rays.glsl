// Radial light-ray blur towards the window centre: 100 samples along the line to the centre,
// each step 0.996 times closer, squared and weighted by exp(-n * decay).
vec4 lightRays(sampler2D image, vec2 uv, float decay)
{
    vec2 d = uv - 0.5;
    vec4 sum = vec4(0.0);
    for (int n = 0; n < 100; n++) {
        d *= 0.996;
        vec4 s = max(vec4(0.0), texture2D(image, 0.5 + d));
        sum += s * s * exp(-float(n) * decay);
    }
    return sum;
}
