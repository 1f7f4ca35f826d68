// A dim picture turning about the centre, breathing by a zoom and wavering, with the logo over
// the upper part of the window; the whole fades in.
uniform sampler2D logo;
uniform sampler2D image;

void main()
{
    float phase = 0.2 * clock;
    vec2 f = gl_FragCoord.xy;

    vec2 v = 1.0 - 2.0 * f / windowSize;
    v = (rotationZ(0.15 * phase) * vec3(v, 0.0)).xy;
    v = (v + 1.0) / 2.0;
    v.y += 0.03 * sin(0.0024 * f.x + phase) * sin(0.013 * f.x + phase) * sin(0.002 * f.x + phase);
    v.x += 0.03 * cos(0.0024 * f.y + phase) * cos(0.013 * f.y + phase) * cos(0.002 * f.y + phase);
    float zoom = 0.65 + 0.1 * sin(phase);
    v = (v - 0.5) * zoom + 0.5;
    vec4 background = texture2D(image, v);

    // The logo's height is measured in widths; below 42 % of the window height it is cut off
    // (sampled everywhere, so that the mipmap level is well defined along the cut).
    vec4 mark = texture2D(logo, vec2(f.x / windowSize.x, 2.0 * f.y / windowSize.x - 0.33));
    if (f.y / windowSize.y < 0.42)
        mark = vec4(0.0);

    gl_FragColor = mix(0.15 * background, mark, mark.a) * clamp(fade, 0.0, 1.0);
}
