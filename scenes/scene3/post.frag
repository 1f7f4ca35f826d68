// Light rays growing at the end, the lens distortion fading out early on, and the brightness.
uniform vec4 screenPar[5];
uniform sampler2D backBuffer;

void main()
{
    vec2 size = screenPar[3].xy;
    float rayAmount = screenPar[0].z;
    float dispersion = screenPar[2].y;
    float brightness = screenPar[3].z;
    float rayDecay = screenPar[3].w;

    vec2 uv = gl_FragCoord.xy / size;
    vec4 c0 = texture2D(backBuffer, uv);
    vec4 colour = c0;
    if (rayAmount > 0.0)
        colour = raysOver(c0, backBuffer, uv, rayDecay, effectAmount(rayAmount));
    if (dispersion > 0.0)
        colour = mix(colour, lensDispersion(backBuffer, uv, 0.5, 0.15, 0.05, DispersionSamples),
                     effectAmount(dispersion));
    gl_FragColor = colour * brightness;
}
