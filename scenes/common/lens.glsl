// Radial lens distortion with colour dispersion. From l = 2 uv - 1 and r = |l| the distortion is
//   z = scale * (quadratic * (r / sqrt 2)^2 + cubic * q^3),  q = 0.8 (2 r - 1.75);
// then `samples` looks at 0.5 ((1 - p z) l + 1) for p from 0 to 1, weighted red (1 - p)^2,
// green 2 (1 - p) p and blue p^2, so each channel is pulled in by a different amount. Red and
// green get a faint tilt across the picture. Alpha is 1.
vec4 lensDispersion(sampler2D image, vec2 uv, float scale, float quadratic, float cubic, int samples)
{
    vec2 l = 2.0 * uv - 1.0;
    float r = length(l);
    float q = 0.8 * (2.0 * r - 1.75);
    float z = scale * (quadratic * (r / sqrt(2.0)) * (r / sqrt(2.0)) + cubic * q * q * q);
    vec3 sum = vec3(0.0);
    for (int i = 0; i < samples; i++) {
        float p = float(i) / float(samples - 1);
        vec3 weight = vec3((1.0 - p) * (1.0 - p), 2.0 * (1.0 - p) * p, p * p);
        sum += 3.0 * texture2D(image, 0.5 * ((1.0 - p * z) * l + 1.0)).rgb * weight;
    }
    vec4 colour = vec4(sum / float(samples), 1.0);
    colour.r *= 1.0 + 0.0125 * (l.x + l.y);
    colour.g *= 1.0 + abs(0.125 * (uv.x + 1.0 - 2.0 * uv.y));
    return colour;
}
