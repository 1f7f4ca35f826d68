// The picture mirrored top to bottom through the lens distortion with colour dispersion, faded.
uniform sampler2D backBuffer;

void main()
{
    vec2 b = gl_FragCoord.xy / windowSize;
    b.y = 1.0 - b.y;
    vec4 lens = lensDispersion(backBuffer, b, 0.5, 0.15, 0.05, DispersionSamples);
    gl_FragColor = mix(texture2D(backBuffer, b), lens, dispersion) * fade;
}
