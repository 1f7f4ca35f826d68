// The picture turning, wobbling and zooming, with light rays out of its bright parts; the logo
// and then the year laid over it at still window coordinates.
uniform sampler2D convexa;
uniform sampler2D year;
uniform sampler2D image;

void main()
{
    vec2 f = gl_FragCoord.xy;
    vec2 p = f / windowSize - 0.5;
    float a = -0.1 * clock;
    p = vec2(cos(a) * p.x - sin(a) * p.y, sin(a) * p.x + cos(a) * p.y);
    p.y += 0.01 * sin(0.0024 * f.x + clock) * sin(0.013 * f.x + clock) * sin(0.002 * f.x + clock);
    p.x += 0.01 * cos(0.0024 * f.y + clock) * cos(0.013 * f.y + clock) * cos(0.002 * f.y + clock);
    p *= zoom;

    p *= 0.996;
    vec4 base = texture2D(image, 0.5 + p);
    vec4 q = mix(base, base * base, 0.3) + 0.2 * lightRays(image, p, 0.21);

    // A mix by exactly 0 is q itself: before the logo shows, neither it nor the year is read.
    float logoShare = clamp(logoMix, 0.0, 1.0);
    vec4 colour = q;
    if (logoShare != 0.0) {
        vec2 u = f / windowSize;
        vec4 g = texture2D(convexa, u);
        vec4 y = texture2D(year, u);
        vec4 withLogo = mix(q, q + g, g.a);
        vec4 withYear = mix(q, q + y, y.a);
        vec4 o = mix(withLogo, withYear, clamp(yearMix, 0.0, 1.0));
        colour = mix(q, o, logoShare);
    }
    gl_FragColor = colour * clamp(fade, 0.0, 1.0);
}
