// A flight through a glowing volumetric fractal coloured by a flowing warped pattern, crossing
// over to two pictures zoomed about the centre with a logo flashing over them.
uniform sampler2D logo;
uniform sampler2D imagebk;
uniform sampler2D image;

// The flowing pattern's tint: p is pushed around by sines of its own coordinates.
vec3 warpedTint(vec2 f, vec2 size, float v)
{
    vec2 p = (f - size) / max(size.x, size.y);
    for (int n = 1; n <= WarpSteps; n++) {
        float i = float(n);
        p = vec2(p.x + 0.7 / i * sin(i * p.y + WarpSpeedX * v + 0.3 * i) + 1.0,
                 p.y + 0.6 / i * sin(i * p.x + WarpSpeedY * v + 0.3 * (i + 10.0)) - 1.4);
    }
    return vec3(1.0 - 0.5 * sin(3.0 * p.x), 1.0 - 0.5 * sin(3.0 * p.y), 1.0 - sin(p.x + p.y));
}

// Volumetric march through an inversion-fold fractal in space tiled every 1.7 units, summing a
// glow that fades with depth and darkens where the fold orbit stays short.
vec3 fractalGlow(vec2 f, vec2 size, float v)
{
    vec2 d = 2.0 * f / size - vec2(1.0, 2.0);
    float rho = length(d);
    vec2 s = vec2(atan(d.y, d.x) / 3.14159 + 0.005 * rho, 40.0 * pow(rho, 0.01)) + 0.05 * v;
    vec3 g = vec3(0.7 * s.x, 0.7 * s.y, 1000.0 * tan(0.1));
    vec3 o = vec3(-0.3 * (sin(0.1 * v) + 0.2 * v), -0.36 * (sin(0.3 * v) + 0.1 * v), 0.0);

    float z = 0.4;
    float fade = 0.2;
    vec3 k = vec3(0.8);
    for (int j = 0; j < MarchSteps; j++) {
        vec3 p = abs(0.85 - mod(o + 0.5 * z * g, 1.7));
        float a = 0.0;
        float previous = 0.0;
        for (int i = 0; i < FoldIterations; i++) {
            p = abs(p) / dot(p, p) - 0.53;
            a += abs(length(p) - previous);
            previous = length(p);
        }
        float dark = max(0.0, 0.8 - a * a * tan(0.001));
        a = 3.0 * a * a * a;
        if (j > 3)
            fade *= 1.0 - dark;
        k += vec3(dark, 0.5 * dark, 0.0);
        k += fade;
        k += vec3(z, z * z, z * z * z * z) * a * 0.001 * fade;
        fade *= 0.8;
        z += 0.2;
    }
    return mix(vec3(length(k)), k, 0.9);
}

// The fractal's glow through the flowing tint at pixel f, by its gain.
vec4 fractalPicture(vec2 f)
{
    float v = clock + 10.0;
    vec3 k = fractalGlow(f, windowSize, v);
    vec3 c = 0.03 * k * warpedTint(f, windowSize, v);
    c *= c;
    c *= c;
    return vec4(mix(c, 0.01 * k, 0.8), 1.0) * fractalGain;
}

// The two pictures zoomed about the centre, the logo laid over them.
vec4 pictures(vec2 f)
{
    vec2 u = (f / windowSize - 0.5) * imageZoom + 0.5;
    vec4 picture = mix(texture2D(imagebk, u), texture2D(image, u), imageSwap);
    vec4 logoSample = texture2D(logo, vec2(0.96 * u.x + 0.02, u.y - 0.3348));
    return mix(picture, logoGain * logoSample, logoAlpha * logoSample.a);
}

void main()
{
    vec2 f = gl_FragCoord.xy;
    // A part mixed in by exactly 0 is not drawn: a gain at or below 0 clamps the glow (never
    // negative) to 0, and a mix by 0 is the fractal itself. Each part is written once, so the
    // frame that draws both costs no more than it would without the tests.
    vec4 fractal = vec4(0.0);
    if (fractalGain > 0.0)
        fractal = clamp(fractalPicture(f), 0.0, 1.0);
    vec4 colour = fractal;
    if (imageMix != 0.0)
        colour = mix(fractal, pictures(f), imageMix);
    gl_FragColor = colour;
}
