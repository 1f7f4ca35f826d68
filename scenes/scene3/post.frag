// Light rays growing at the end, the lens distortion fading out early on, and the brightness.
uniform sampler2D backBuffer;

void main()
{
    vec2 uv = gl_FragCoord.xy / windowSize;
    vec4 c0 = texture2D(backBuffer, uv);
    vec4 colour = c0;
    if (rayAmount > 0.0)
        colour = raysOver(c0, backBuffer, uv, rayDecay, effectAmount(rayAmount));
    if (dispersion > 0.0)
        colour = mix(colour, lensDispersion(backBuffer, uv, 0.5, 0.15, 0.05, DispersionSamples),
                     effectAmount(dispersion));
    gl_FragColor = colour * brightness;
}
